// The queue card as a widget: its two handlers, a poll that brings the same
// customer changes nothing, and what a screen reader hears of it.

#include "kit/button.h"
#include "qt_printers.h"
#include "widgets/queue_card.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <QTest>

using namespace vorn;

namespace {

// Two calls with the same id give equal registrations, which lets a test stand in for a poll that
// brings the same customer again.
Registration guest(qint64 id)
{
    Registration r;
    r.id = id;
    r.firstName = QStringLiteral("Mia");
    r.lastName = QStringLiteral("Lund");
    r.code = QStringLiteral("M1");
    return r;
}

TEST(QueueCard, ButtonActsAndTheRestOfTheCardTaps)
{
    QList<qint64> taps;
    QList<qint64> actions;
    QueueCard card(
        guest(7), 1, [&](const Registration& r) { taps.append(r.id); },
        [&](const Registration& r) { actions.append(r.id); }, QStringLiteral("Start"));
    // Given a definite size and shown before clicking, so that the button has its place and the
    // point used below falls on the card beside it.
    card.resize(600, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    QTest::mouseClick(card.actionButton(), Qt::LeftButton);
    EXPECT_EQ(actions, QList<qint64>{7});
    EXPECT_TRUE(taps.isEmpty()) << "the button is not a tap on the card";

    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(taps, QList<qint64>{7});
    // Still the one action from before: a tap on the card must not set off the button's handler as
    // well.
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(card.accessibleName(), QStringLiteral("1. Mia Lund"));
}

TEST(QueueCard, ChangesOnlyWhenSomethingShownChanged)
{
    // Empty handlers are enough, as nothing is clicked. The result of setContent says whether
    // anything differed, so the same guest, place and label must answer false.
    QueueCard card(guest(7), 2, {}, {}, QStringLiteral("Start"));
    EXPECT_FALSE(card.setContent(guest(7), 2, QStringLiteral("Start")));

    Registration started = guest(7);
    started.isQueueActive = true;
    EXPECT_TRUE(card.setContent(started, 2, QStringLiteral("Done")));
    EXPECT_EQ(card.actionLabel(), QStringLiteral("Done"));
    EXPECT_EQ(card.registration(), started);

    // Guest and label are the same as before; the move from place 2 to place 1 has to count as a
    // change by itself.
    EXPECT_TRUE(card.setContent(started, 1, QStringLiteral("Done"))) << "moved up the queue";
    EXPECT_EQ(card.position(), 1);
    EXPECT_EQ(card.actionButton()->isEnabled(), true);
}

TEST(QueueCard, ScreenReadersHearTheMarksAndWhoseButtonItIs)
{
    // Each case starts from the same guest, changes it through `mark` and gives the full name
    // expected; `what` is printed when it fails.
    struct Case {
        const char* what;
        std::function<void(Registration&)> mark;
        QString name;
    };
    // The marks follow the name in a fixed order, retake before the booking type. A type with a
    // label of its own is read by that label, so "Acme Ltd" is heard and not "corporate".
    const QList<Case> cases{
        {"no marks", [](Registration&) {}, QStringLiteral("3. Mia Lund")},
        {"retake", [](Registration& r) { r.isRetake = true; },
         QStringLiteral("3. Mia Lund, Retake")},
        {"test customer", [](Registration& r) { r.code = QStringLiteral("__TEST__"); },
         QStringLiteral("3. Mia Lund, Test")},
        {"VIP retake",
         [](Registration& r) {
             r.isRetake = true;
             r.stationMarker = StationMarkerPayload{.bookingType = QStringLiteral("vip")};
         },
         QStringLiteral("3. Mia Lund, Retake, VIP")},
        {"corporate with its label",
         [](Registration& r) {
             r.stationMarker = StationMarkerPayload{.bookingType = QStringLiteral("corporate"),
                                                    .typeLabel = QStringLiteral("Acme Ltd")};
         },
         QStringLiteral("3. Mia Lund, Acme Ltd")},
    };
    for (const Case& c : cases) {
        Registration r = guest(7);
        c.mark(r);
        QueueCard card(r, 3, {}, {}, QStringLiteral("Start Photo"));
        EXPECT_EQ(card.accessibleName(), c.name) << c.what;
        // The button names its guest without place or marks, so it stays the same in all the
        // cases.
        EXPECT_EQ(card.actionButton()->accessibleName(), QStringLiteral("Start Photo for Mia Lund"))
            << c.what;
    }

    // The button's name follows a new label and a new guest on the same card.
    QueueCard card(guest(7), 1, {}, {}, QStringLiteral("Start Photo"));
    // Name and label change in a single call, so a button name built from just one of the new
    // values would be caught.
    Registration renamed = guest(7);
    renamed.firstName = QStringLiteral("Ada");
    renamed.isQueueActive = true;
    ASSERT_TRUE(card.setContent(renamed, 1, QStringLiteral("Done")));
    EXPECT_EQ(card.actionButton()->accessibleName(), QStringLiteral("Done for Ada Lund"));
}

}  // namespace
