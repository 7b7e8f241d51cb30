/*
 * Checks a clock that repeats a phase and sends ticks only while its owner widget is visible.
 * Running means that start() was called and stop() was not; ticking also needs the owner to be
 * shown, so hiding and showing switch only the second. The triangle function, which maps a phase
 * to a rise and fall, is tested without a window.
 */
#include "kit/loop_clock.h"
#include "kit_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace vorn::test {
namespace {

class LoopClockTest : public KitTest {};

TEST_F(LoopClockTest, TicksOnlyWhileItsOwnerCanBeSeen)
{
    openWindow({200, 100});
    auto* owner = new QWidget(base);
    owner->show();
    settle();
    LoopClock clock(owner, 1000ms, 50);
    QSignalSpy ticks(&clock, &LoopClock::ticked);
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
    EXPECT_TRUE(clock.isTicking());

    // Hidden, it keeps its phase and sends nothing; shown, it goes on from there.
    owner->hide();
    EXPECT_TRUE(clock.isRunning());
    EXPECT_FALSE(clock.isTicking());
    const double paused = clock.phase();
    ticks.clear();
    QTest::qWait(100);
    EXPECT_TRUE(ticks.isEmpty());
    EXPECT_DOUBLE_EQ(clock.phase(), paused);
    owner->show();
    EXPECT_TRUE(clock.isTicking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 2; }, 5000));

    clock.stop();
    EXPECT_FALSE(clock.isTicking());
    // Unlike hiding, which keeps the phase, stopping puts it back to 0.
    EXPECT_EQ(clock.phase(), 0.0);
}

TEST_F(LoopClockTest, StartedWhileHiddenWaitsForTheOwnerToShow)
{
    openWindow({200, 100});
    auto* owner = new QWidget(base);
    owner->hide();
    LoopClock clock(owner, 1000ms, 50);
    clock.start();
    EXPECT_TRUE(clock.isRunning());
    EXPECT_FALSE(clock.isTicking());
    owner->show();
    // No second start() is needed: showing the owner is enough.
    EXPECT_TRUE(clock.isTicking());
}

TEST(Triangle, SwellsAndEbbsOncePerPhase)
{
    EXPECT_DOUBLE_EQ(triangle(0.0), 0.0);
    EXPECT_DOUBLE_EQ(triangle(0.25), 0.5);
    EXPECT_DOUBLE_EQ(triangle(0.5), 1.0);
    // The second half mirrors the first, so 0.75 gives the same 0.5 as 0.25.
    EXPECT_DOUBLE_EQ(triangle(0.75), 0.5);
}

}  // namespace
}  // namespace vorn::test
