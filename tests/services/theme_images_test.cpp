/*
 * Checks how theme pictures are fetched, held and retried, using a fake Core. The fixture starts
 * the Core before each test; a test then scripts answers, calls follow() with an address and a
 * theme, and runs the event loop until image() gives what it expects. The Core's request counts
 * tell a picture kept in memory from one fetched again.
 */
#include "services/theme_images.h"

#include "fake_core.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Encodes a real PNG in memory, so the pictures have to be decoded on arrival. PNG is lossless,
// which lets the tests compare a pixel exactly with the colour filled in here.
QByteArray png(QColor color)
{
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ServerTheme theme(const char* id, bool logo, bool background)
{
    ServerTheme t;
    t.id = QString::fromLatin1(id);
    t.hasLogo = logo;
    t.hasBackground = background;
    return t;
}

class ThemeImagesTest : public ::testing::Test {
protected:
    ThemeImagesTest()
    {
        core.start();
        timings.themeImageRetry = 200ms;
    }

    QImage logo() const { return images->image(ThemeImages::Kind::logo); }
    QImage background() const { return images->image(ThemeImages::Kind::background); }
    qsizetype logoRequests() const { return core.requestCount("GET", "/api/theme/logo"); }

    FakeCore core;
    Timings timings;
    // Declared after timings because members are built in declaration order and this one is built
    // from timings.
    std::unique_ptr<ThemeImages> images = std::make_unique<ThemeImages>(timings);
};

TEST_F(ThemeImagesTest, ShowsWhatTheThemeCallsForFromTheCoreWithoutTheToken)
{
    core.answer("GET", "/api/theme/logo", FakeAnswer::text(png(Qt::red), 200, "image/png"));
    core.answer("GET", "/api/theme/background", FakeAnswer::text(png(Qt::blue), 200, "image/png"));
    QSignalSpy changed(images.get(), &ThemeImages::changed);
    images->follow(core.baseUrl(), theme("frost", true, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logo().isNull(); }, 5000));
    EXPECT_EQ(logo().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(background().isNull()) << "the theme has none";
    // The Core has a background ready, so a count of 0 shows that the theme's own flag kept it
    // from being asked for.
    EXPECT_EQ(core.requestCount("GET", "/api/theme/background"), 0);
    EXPECT_FALSE(core.requests().first().hasHeader("X-Device-Token"));
    EXPECT_GE(changed.count(), 1);

    // Without an address, or without a theme, nothing is shown.
    images->follow(std::nullopt, theme("frost", true, true));
    // Checked without waiting: follow() itself has to clear the picture before it returns.
    EXPECT_TRUE(logo().isNull());
    images->follow(core.baseUrl(), std::nullopt);
    EXPECT_TRUE(logo().isNull());
}

TEST_F(ThemeImagesTest, APictureThatFailedIsFetchedAgainAfterAWhile)
{
    core.stop();  // the station started while the Core was down
    // follow() is not called again after the restart, so the pictures can only arrive through a
    // retry.
    images->follow(core.baseUrl(), theme("frost", true, true));
    QTest::qWait(50);
    EXPECT_TRUE(logo().isNull());

    ASSERT_TRUE(core.restart());
    core.answer("GET", "/api/theme/logo", FakeAnswer::text(png(Qt::red), 200, "image/png"));
    core.answer("GET", "/api/theme/background", FakeAnswer::empty(404));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logo().isNull(); }, 5000));
    // A refused picture is asked for again, and is shown once the Core has it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return core.requestCount("GET", "/api/theme/background") >= 2; }, 5000));
    core.answer("GET", "/api/theme/background", FakeAnswer::text(png(Qt::blue), 200, "image/png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !background().isNull(); }, 5000));
}

TEST_F(ThemeImagesTest, APictureHeldIsNotFetchedAgain)
{
    core.answer("GET", "/api/theme/logo", FakeAnswer::text(png(Qt::red), 200, "image/png"));
    images->follow(core.baseUrl(), theme("frost", true, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logo().isNull(); }, 5000));
    images->follow(core.baseUrl(), theme("frost", true, false));
    EXPECT_EQ(logoRequests(), 1);

    // Another theme may bring another picture; coming back shows the first at once.
    core.answer("GET", "/api/theme/logo", FakeAnswer::text(png(Qt::green), 200, "image/png"));
    images->follow(core.baseUrl(), theme("ember", true, false));
    // Waits for the colour rather than for any picture, since the red logo of the theme before
    // could still be showing.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return logo().pixelColor(0, 0) == QColor(Qt::green); }, 5000));
    images->follow(core.baseUrl(), theme("frost", true, false));
    // The Core now answers green, so red without a wait can only be the picture held for frost.
    EXPECT_EQ(logo().pixelColor(0, 0), QColor(Qt::red));
    // Gives a stray request time to reach the Core before the count. The 2 are one for frost and
    // one for ember.
    QTest::qWait(50);
    EXPECT_EQ(logoRequests(), 2);
}

}  // namespace
