// Replaced lists are freed away from the UI thread, and only once nobody else
// holds them.

#include "services/background_release.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace vorn;

namespace {

// Notes the thread that frees it.
struct Tracked {
    std::shared_ptr<std::atomic<QThread*>> freedOn;
    ~Tracked()
    {
        if (freedOn) {
            freedOn->store(QThread::currentThread());
        }
    }
};

QList<Tracked> listOf(const std::shared_ptr<std::atomic<QThread*>>& freedOn)
{
    QList<Tracked> list;
    list.append(Tracked{freedOn});
    freedOn->store(nullptr);  // the temporary copied in is gone
    return list;
}

TEST(BackgroundRelease, FreesAListOnItsOwnThreadOnceNobodyElseHoldsIt)
{
    BackgroundRelease release;
    auto freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    QList<Tracked> shown = listOf(freedOn);
    release.release(shown);  // a screen still shows it
    QTest::qWait(50);
    release.waitForFreed();
    EXPECT_EQ(freedOn->load(), nullptr) << "freed while a screen still held it";
    EXPECT_EQ(release.held(), 1);

    shown = {};
    ASSERT_TRUE(QTest::qWaitFor([&] { return release.held() == 0; }, 3000));
    release.waitForFreed();
    ASSERT_NE(freedOn->load(), nullptr);
    EXPECT_NE(freedOn->load(), QThread::currentThread());

    // Nothing to free in an empty list: it is not kept at all.
    release.release(QList<Tracked>{});
    EXPECT_EQ(release.held(), 0);
}

}  // namespace
