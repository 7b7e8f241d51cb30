/*
 * Checks the idle screensaver in two layers. The model tests call plain functions that pick the
 * transition, the timeout, the next slide and the card's texts and colours, with no widget
 * involved. The widget tests wrap a page with one button in an IdleScreensaver, shorten its
 * timings to milliseconds and drive it with new facts, presses and waiting. A countdown runs while
 * the saver is enabled and not showing; when it ends, the slideshow covers the page if the queue
 * is empty. A press, a key or an arriving customer lifts it and starts the countdown again.
 */
#include "widgets/idle_screensaver.h"
#include "models/station_config.h"
#include "qt_printers.h"
#include "services/local_overrides.h"
#include "widgets/idle_screensaver_model.h"
#include "widgets/idle_slideshow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace vorn;
using namespace std::chrono_literals;

namespace {

// --- What to show -------------------------------------------------------------------

TEST(IdleScreensaverModel, UnknownTransitionsFade)
{
    // Names match exactly, case included: "Zoom" is as unknown as "dissolve" or an empty name, and
    // all three fall back to fade.
    const std::vector<std::pair<QString, IdleTransition>> cases = {
        {"fade", IdleTransition::fade},     {"slide", IdleTransition::slide},
        {"zoom", IdleTransition::zoom},     {"Zoom", IdleTransition::fade},
        {"dissolve", IdleTransition::fade}, {"", IdleTransition::fade},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(idleTransitionFrom(name), expected) << name.toStdString();
    }
}

TEST(IdleScreensaverModel, DeviceTimeoutBeforeTheCoresAndNeverBelowAMinute)
{
    // The device's value wins over the Core's 5 whenever it is set. A 0 counts as set, so it is
    // raised to 1 instead of falling back to 5; once it is reset, the Core's own -3 is raised to 1
    // as well.
    StationConfig config;
    config.idleTimeoutMinutes = 5;
    LocalOverrides overrides;
    EXPECT_EQ(idleTimeoutMinutes(overrides, config), 5);
    overrides.idleTimeoutMinutes = 1;
    EXPECT_EQ(idleTimeoutMinutes(overrides, config), 1);
    overrides.idleTimeoutMinutes = 0;
    EXPECT_EQ(idleTimeoutMinutes(overrides, config), 1);
    overrides.idleTimeoutMinutes.reset();
    config.idleTimeoutMinutes = -3;
    EXPECT_EQ(idleTimeoutMinutes(overrides, config), 1);
}

TEST(IdleScreensaverModel, SlidesCountRoundThePictures)
{
    // An empty list has to give 0 without a division, as a remainder by zero is undefined.
    EXPECT_EQ(nextSlideIndex(0, 0), 0);
    EXPECT_EQ(nextSlideIndex(0, 1), 0);
    EXPECT_EQ(nextSlideIndex(0, 3), 1);
    EXPECT_EQ(nextSlideIndex(2, 3), 0);
    EXPECT_EQ(nextSlideIndex(5, 2), 0);  // the list shrank while shown

    // A slide number beyond the list wraps round too: slide 5 of two pictures is 5 % 2 = 1, hence
    // "b". With no pictures there is nothing to point at, so the answer is nullopt and not an
    // empty path.
    EXPECT_EQ(pictureForSlide({}, 4), std::nullopt);
    EXPECT_EQ(pictureForSlide({"a", "b"}, 5), "b");
}

TEST(IdleScreensaverModel, CardTextsAndLookFromTheTheme)
{
    const IdleCard plain = idleCardFor(std::nullopt, StationType::camera, true);
    EXPECT_FALSE(plain.dark) << "no theme: always light";
    EXPECT_EQ(plain.title, "READY");
    EXPECT_EQ(plain.subtitle, "Waiting...");
    EXPECT_EQ(plain.icon, QStringLiteral("\u23f3"));
    EXPECT_EQ(plain.heading, QColor(Qt::black));

    // The theme names no appearance mode, so the same theme can be asked for both palettes through
    // the last argument. It has idle texts for the camera alone, which the fallback checks below
    // depend on.
    ServerTheme theme = ServerTheme::fromJson(json::parse(R"({
        "idleCopy": {"camera": {"title": "Smile soon", "subtitle": "Santa is on a break", "icon": "*"}},
        "light": {"bg": "#101010"}, "dark": {"bg": "#202020", "heading": "#ff0000"}})"));
    const IdleCard light = idleCardFor(theme, StationType::camera, false);
    // The title is put in capitals, while the subtitle and the icon stay as the theme wrote them.
    EXPECT_EQ(light.title, "SMILE SOON");
    EXPECT_EQ(light.subtitle, "Santa is on a break");
    EXPECT_EQ(light.icon, "*");
    EXPECT_EQ(light.background, QColor("#101010"));
    const IdleCard dark = idleCardFor(theme, StationType::camera, true);
    EXPECT_TRUE(dark.dark) << "a theme set to \"system\" follows the system";
    EXPECT_EQ(dark.background, QColor("#202020"));
    EXPECT_EQ(dark.heading, QColor("#ff0000"));
    EXPECT_NE(dark.subtitleColor, light.subtitleColor);

    // A station type without texts of its own, and no station type at all, both get the built-in
    // title even though the theme has texts for another station.
    EXPECT_EQ(idleCardFor(theme, StationType::elf, false).title, "READY");
    EXPECT_EQ(idleCardFor(theme, std::nullopt, false).title, "READY");
    // A fixed mode beats the system: the platform is dark here, yet the card stays light.
    theme.appearanceMode = QStringLiteral("light");
    EXPECT_FALSE(idleCardFor(theme, StationType::camera, true).dark);
}

// --- The widget -------------------------------------------------------------------

// A station page with a button, wrapped in the screensaver, whose idle minute lasts
// `minute`; the facts are handed over before it is shown, as the frame does.
class IdleScreensaverTest : public ::testing::Test {
protected:
    void open(const IdleFacts& facts, Millis minute = 40ms, Millis slide = 60ms)
    {
        // The widget counts in these units, so timeoutMinutes = 1 means 40 ms by default and 5
        // would mean 200 ms. The transition takes no time, so tests need not wait for one picture
        // to blend into the next.
        Timings timings;
        timings.idleMinute = minute;
        timings.idleSlide = slide;
        timings.idleTransition = 0ms;
        auto* page = new QWidget;
        button = new QPushButton(QStringLiteral("Next"), page);
        (new QVBoxLayout(page))->addWidget(button);
        saver = std::make_unique<IdleScreensaver>(timings, page);
        saver->setFacts(facts);
        saver->resize(400, 300);
        saver->show();
    }

    static IdleFacts enabled(qint64 minutes = 1)
    {
        // Leaves the queue at its default, which lets the saver show, and lists no pictures, so
        // the card is what comes up.
        IdleFacts facts;
        facts.enabled = true;
        facts.timeoutMinutes = minutes;
        facts.card = idleCardFor(std::nullopt, StationType::camera, false);
        return facts;
    }

    // The facts shown now with one change.
    template <typename Change>
    void change(Change change)
    {
        // setFacts takes the complete facts, so the current ones are copied, edited and handed
        // back. Building new facts here would silently drop the rest, such as the pictures.
        IdleFacts facts = saver->facts();
        change(facts);
        saver->setFacts(facts);
    }

    bool waitUntilShown(int timeout = 2000)
    {
        // Runs the event loop while it waits, which the countdown's timer needs in order to fire.
        // Returns false on a timeout.
        return QTest::qWaitFor([&] { return saver->showing(); }, timeout);
    }

    QString picture(const QString& name, QColor color)
    {
        // Saved as a real file, as the slideshow is given paths. Each test uses different names,
        // because slides are told apart by path and not by colour.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        const QString path = pictures.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static void send(QWidget* target, QEvent::Type type, Qt::MouseButtons buttons)
    {
        // The held buttons are passed in so that one event type can be two things: a move with no
        // button is hovering, a move with the left button is a drag. The event is handled before
        // this returns.
        const QPointF at(5, 5);
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // The pictures shown, in order, until `count` have come up.
    QStringList slidesShown(int count, int timeoutMs = 3000)
    {
        // Notes a picture only when it differs from the last one noted, and skips moments without
        // a picture. If time runs out, the shorter list is returned without a failure, which lets
        // a test ask for more pictures than will come.
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString now = saver->slideshow()->shownPicture().value_or(QString());
            if (!now.isEmpty() && (seen.isEmpty() || seen.last() != now)) {
                seen.append(now);
            }
        });
        poll.start(1);
        (void)QTest::qWaitFor([&] { return seen.size() >= count; }, timeoutMs);
        return seen;
    }

    std::unique_ptr<IdleScreensaver> saver;
    QPushButton* button = nullptr;
    QTemporaryDir pictures;
};

TEST_F(IdleScreensaverTest, NeverShownWhenNotEnabled)
{
    open(IdleFacts{});
    QTest::mouseClick(button, Qt::LeftButton);
    // Five idle times of 40 ms, long enough for a countdown started by the click to have shown the
    // saver.
    QTest::qWait(200);
    EXPECT_FALSE(saver->showing());
    EXPECT_EQ(saver->idleCountdown(), std::nullopt);
    EXPECT_FALSE(saver->slideshow()->isVisible());
}

TEST_F(IdleScreensaverTest, SwitchedOnLaterCountsFromThenAndSwitchedOffStops)
{
    open(IdleFacts{});
    EXPECT_EQ(saver->idleCountdown(), std::nullopt);
    // Turned on in the settings: nobody has to press the page first.
    saver->setFacts(enabled(1));
    EXPECT_TRUE(saver->idleCountdown());
    ASSERT_TRUE(waitUntilShown());

    // Turned off while it shows (from the settings over the station): it goes.
    change([](IdleFacts& f) { f.enabled = false; });
    // Checked without running the event loop, so the saver has to go within setFacts itself and
    // not at a later timer tick.
    EXPECT_FALSE(saver->showing());
    EXPECT_EQ(saver->idleCountdown(), std::nullopt);
    change([](IdleFacts& f) { f.enabled = true; });
    EXPECT_TRUE(saver->idleCountdown());
    change([](IdleFacts& f) { f.enabled = false; });
    EXPECT_EQ(saver->idleCountdown(), std::nullopt);
}

TEST_F(IdleScreensaverTest, CountsDownTheMinutesOfTheLatestFactsFromEachPress)
{
    // A full-length minute, so the limits can be read in real seconds: 60 s give or take 5 % is 57
    // to 63 s, and below, five minutes are 300 s, so 285 to 315 s.
    open(enabled(1), 60s);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(saver->idleCountdown());
    // A coarse timer may fire up to 5 % early or late to save wake-ups.
    EXPECT_GT(*saver->idleCountdown(), 57s);
    EXPECT_LE(*saver->idleCountdown(), 63s);

    change([](IdleFacts& f) { f.timeoutMinutes = 5; });
    // The press matters: the new minutes are checked on a countdown started after they arrived,
    // not on the one already running.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(saver->idleCountdown());
    EXPECT_GT(*saver->idleCountdown(), 285s);
    EXPECT_LE(*saver->idleCountdown(), 315s);
}

TEST_F(IdleScreensaverTest, OnlyPressesAndDragsOnThePageCountAsActivity)
{
    // Half a two-second minute passes first: a restarted countdown (at least
    // 1.9 s, the timer being coarse) then stands above any that ran on (at most
    // 1.6 s), with a second and more to spare before the saver would show.
    open(enabled(1), 2000ms);
    // A second window of the same application, to show that a press outside the page does not
    // count as activity.
    QWidget elsewhere;
    elsewhere.show();
    QTest::qWait(500);
    const auto restarted = [&] {
        EXPECT_TRUE(saver->idleCountdown());
        // 1750 ms lies between the two ranges above, 1.6 s at most for a countdown that ran on and
        // 1.9 s at least for a fresh one. A missing countdown reads as 0 and so counts as not
        // restarted.
        return saver->idleCountdown().value_or(0ms) > 1750ms;
    };

    // Four kinds of input are sent before one check: if any of them restarted the countdown, the
    // check would see it.
    send(button, QEvent::MouseMove, Qt::NoButton);  // hovering
    QTest::keyClick(button, Qt::Key_Space);
    QWheelEvent wheel(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(button, &wheel);
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_FALSE(restarted());

    send(button, QEvent::MouseMove, Qt::LeftButton);  // a drag
    EXPECT_TRUE(restarted());
    // The drag has just restarted the countdown, so it must run down again before the next press
    // can be seen to restart it.
    QTest::qWait(500);
    QTest::mousePress(saver.get(), Qt::LeftButton);
    EXPECT_TRUE(restarted());
}

TEST_F(IdleScreensaverTest, ShowsTheCardWithoutPicturesAndATapLiftsIt)
{
    open(enabled());
    // The tap below is aimed at the middle of the button, so a press that slipped through the
    // slideshow would be counted here.
    QSignalSpy clicked(button, &QPushButton::clicked);
    ASSERT_TRUE(waitUntilShown());
    IdleSlideshow* slideshow = saver->slideshow();
    EXPECT_TRUE(slideshow->isVisible());
    EXPECT_EQ(slideshow->geometry(), saver->rect());
    EXPECT_TRUE(slideshow->showsCard());
    EXPECT_EQ(saver->idleCountdown(), std::nullopt);

    // The page below gets nothing while covered; the tap only lifts the slideshow.
    QTest::mouseClick(slideshow, Qt::LeftButton, {}, button->geometry().center());
    EXPECT_FALSE(saver->showing());
    EXPECT_FALSE(slideshow->isVisible());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(saver->idleCountdown());
    EXPECT_TRUE(waitUntilShown()) << "a dismissal arms the countdown again";
}

TEST_F(IdleScreensaverTest, AnyKeyLiftsItAndTheFocusGoesBackToThePage)
{
    open(enabled(), 200ms);
    QSignalSpy clicked(button, &QPushButton::clicked);
    // The focus must start on the button, as each round checks that it returns there after the
    // slideshow had it.
    button->setFocus();
    IdleSlideshow* slideshow = saver->slideshow();
    EXPECT_FALSE(slideshow->accessibleName().isEmpty()) << "a screen reader says what covers the page";

    // Space would press a focused button and Tab would move the focus on, so these keys would show
    // at once if they reached the page.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A}) {
        ASSERT_TRUE(waitUntilShown()) << key;
        EXPECT_EQ(saver->window()->focusWidget(), slideshow) << key;
        QTest::keyClick(slideshow, Qt::Key_Shift);
        EXPECT_TRUE(saver->showing()) << "a modifier alone is no key press";
        QTest::keyClick(slideshow, key);
        EXPECT_FALSE(saver->showing()) << key;
        EXPECT_EQ(saver->window()->focusWidget(), button) << key;
    }
    EXPECT_EQ(clicked.count(), 0) << "the keys never reach the page below";
}

TEST_F(IdleScreensaverTest, RefusedWhileCustomersWaitAndTriedAgainAfterAFullIdleTime)
{
    IdleFacts busy = enabled();
    busy.queueEmpty = false;
    open(busy);
    QTest::qWait(200);  // several idle times
    EXPECT_FALSE(saver->showing());
    // A countdown is still running after several have ended, so a refusal starts a new one.
    // Without that, an emptied queue would never bring the saver up, as nobody presses anything
    // here.
    EXPECT_TRUE(saver->idleCountdown());

    change([](IdleFacts& f) { f.queueEmpty = true; });
    EXPECT_TRUE(waitUntilShown());
}

TEST_F(IdleScreensaverTest, CustomersArrivingLiftIt)
{
    open(enabled());
    ASSERT_TRUE(waitUntilShown());
    saver->setFacts(saver->facts());
    EXPECT_TRUE(saver->showing()) << "a poll that brings nobody changes nothing";

    // The countdown starts again even though customers are waiting; the queue is looked at when it
    // ends, not when it begins.
    change([](IdleFacts& f) { f.queueEmpty = false; });
    EXPECT_FALSE(saver->showing());
    EXPECT_FALSE(saver->slideshow()->isVisible());
    EXPECT_TRUE(saver->idleCountdown());
}

TEST_F(IdleScreensaverTest, ThreePicturesCycleInOrder)
{
    const QStringList paths = {picture("1.png", Qt::red), picture("2.png", Qt::green),
                               picture("3.png", Qt::blue)};
    // Slides long enough for each picture's decoding on a busy machine.
    IdleFacts facts = enabled();
    facts.pictures = paths;
    open(facts, 40ms, 500ms);
    ASSERT_TRUE(waitUntilShown());
    // Asks for one more than there are pictures, so the step from the last back to the first is
    // seen too: index 2 of 3 goes to 0.
    EXPECT_EQ(slidesShown(4, 10000), QStringList({paths[0], paths[1], paths[2], paths[0]}));
}

TEST_F(IdleScreensaverTest, OnePictureNeverChanges)
{
    const QString only = picture("only.png", Qt::red);
    IdleFacts facts = enabled();
    facts.pictures = {only};
    open(facts);
    ASSERT_TRUE(waitUntilShown());
    // Asks for two and waits out the whole 3 s, about fifty slides of 60 ms, to show that no
    // second picture comes.
    EXPECT_EQ(slidesShown(2), QStringList({only}));
    EXPECT_EQ(saver->slideIndex(), 0);
}

TEST_F(IdleScreensaverTest, AHiddenStationKeepsItsSlide)
{
    IdleFacts facts = enabled();
    facts.pictures = {picture("1.png", Qt::red), picture("2.png", Qt::green)};
    open(facts, 40ms, 50ms);
    ASSERT_TRUE(waitUntilShown());
    saver->hide();
    // Read after hiding, so a slide that changed just before does not matter. The wait that
    // follows is six slides of 50 ms long.
    const int held = saver->slideIndex();
    QTest::qWait(300);
    EXPECT_EQ(saver->slideIndex(), held);
    saver->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver->slideIndex() != held; }, 5000));
}

TEST_F(IdleScreensaverTest, AnUnreadablePictureShowsTheCardForItsSlide)
{
    // The file exists and has a picture's extension, but its content cannot be decoded, so the
    // failure comes at loading and not at finding the file.
    QFile broken(pictures.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const QString good = picture("good.png", Qt::red);
    IdleFacts facts = enabled();
    facts.pictures = {broken.fileName(), good};
    open(facts, 40ms, 400ms);
    ASSERT_TRUE(waitUntilShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver->slideshow()->showsCard(); }, 5000));
    // The card holds the broken picture's turn only; the cycle goes on and reaches the good one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver->slideshow()->shownPicture() == good; }, 5000));
}

}  // namespace
