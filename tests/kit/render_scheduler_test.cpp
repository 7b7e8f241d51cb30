/*
 * Checks that render requests are gathered and carried out once when the event loop next runs.
 * Requests come from a followed signal or from request(), and flush() carries out a pending one at
 * once.
 */
#include "kit/render_scheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace vorn::test {
namespace {

class Notifier : public QObject {
    Q_OBJECT
public:
    void notify() { Q_EMIT changed(); }
Q_SIGNALS:
    void changed();
};

TEST(RenderSchedulerTest, RendersOncePerTurnWhateverTheNumberOfNotifications)
{
    QObject owner;
    Notifier state;
    int renders = 0;
    // The owner is the parent and deletes the scheduler, so the tests don't.
    auto* scheduler = new RenderScheduler([&] { ++renders; }, &owner);
    scheduler->follow(&state, &Notifier::changed);

    state.notify();
    state.notify();
    state.notify();
    EXPECT_EQ(renders, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(renders, 1);

    state.notify();
    QCoreApplication::processEvents();
    EXPECT_EQ(renders, 2);
}

TEST(RenderSchedulerTest, FlushRendersAtOnceAndOnlyOnce)
{
    QObject owner;
    int renders = 0;
    auto* scheduler = new RenderScheduler([&] { ++renders; }, &owner);
    scheduler->flush();
    // With nothing requested, flush() does nothing.
    EXPECT_EQ(renders, 0);
    scheduler->request();
    scheduler->flush();
    EXPECT_EQ(renders, 1);
    QCoreApplication::processEvents();
    // The flush used up the request, so the event loop finds nothing left to render.
    EXPECT_EQ(renders, 1);
}

TEST(RenderSchedulerTest, APendingRenderDiesWithItsOwner)
{
    int renders = 0;
    auto* owner = new QObject;
    auto* scheduler = new RenderScheduler([&] { ++renders; }, owner);
    scheduler->request();
    // The callback refers to locals by reference, so a render after its owner's end must not
    // happen.
    delete owner;
    QCoreApplication::processEvents();
    EXPECT_EQ(renders, 0);
}

}  // namespace
}  // namespace vorn::test

#include "render_scheduler_test.moc"
