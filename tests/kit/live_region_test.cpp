// What a live region says reaches the platform's speaker once it can be seen: a
// widget announcing while it renders, before it is shown, is heard when it shows.

#include "kit/live_region.h"

#include <QList>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

using namespace vorn;

namespace {

class LiveRegionTest : public ::testing::Test {
protected:
    LiveRegionTest()
    {
        speakAnnouncementsWith([this](QWidget*, const QString& text) { spoken.append(text); });
        observeAnnouncements([this](QWidget*, const QString& text) { observed.append(text); });
    }
    ~LiveRegionTest() override
    {
        speakAnnouncementsWith({});
        observeAnnouncements({});
    }

    QStringList spoken;
    QStringList observed;
};

TEST_F(LiveRegionTest, AHiddenWidgetIsHeardWhenShownWithItsLatestText)
{
    QWidget window;
    auto* notice = new QWidget(&window);
    new QWidget(notice);  // a banner has children of its own
    announce(notice, QStringLiteral("Online bookings"));
    announce(notice, QStringLiteral("Online bookings may be late"));
    EXPECT_EQ(notice->accessibleName(), QStringLiteral("Online bookings may be late"));
    EXPECT_TRUE(spoken.isEmpty()) << "nothing is said while it cannot be seen";
    EXPECT_EQ(observed.size(), 2);

    window.show();
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Online bookings may be late")});

    // Shown: said at once; the same text again is not said twice.
    announce(notice, QStringLiteral("Back online"));
    announce(notice, QStringLiteral("Back online"));
    EXPECT_EQ(spoken.size(), 2);
    EXPECT_EQ(spoken.last(), QStringLiteral("Back online"));

    // Cleared while hidden: nothing to say when it comes back.
    notice->hide();
    announce(notice, QStringLiteral("Offline"));
    announce(notice, QString());
    notice->show();
    EXPECT_EQ(spoken.size(), 2);
}

}  // namespace
