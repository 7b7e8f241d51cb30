#pragma once

// Station and frame widget tests: an AppState on fake platform services with a
// RecordingApi as its backend, and a shown window whose navigator has the screen
// under test as its base, with every kit transition instant.

#include "fake_platform.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "recording_api.h"
#include "state_shapes.h"
#include "services/app_state.h"
#include "services/standalone_store.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace vorn::test {

class StationTest : public ::testing::Test {
protected:
    // Nothing answers there, nor on the watchdog's fixed port of that address: not
    // 127.0.0.1, where the accessibility test's simulator keeps a watchdog while it
    // runs beside these tests.
    static inline const QString coreUrl = QStringLiteral("http://127.0.9.1:9");

    StationTest() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
        state = std::make_unique<AppState>(platform.services());
        api = std::make_shared<RecordingApi>(platform.clock);
        setUpCoordinated(*state, coreUrl);
        state->connection().useBackend(api);
        editStatus(*state, [](ConnectionStatus& c) { c.connected = true; });
    }

    ~StationTest() override
    {
        delete navigator;
        settle();
        state.reset();
        KitTimings::current() = saved_;
    }

    // Shows `screen` as the base of a navigator in an active window.
    template <typename Screen>
    Screen* open(Screen* screen, QSize size = {1024, 768})
    {
        navigator = new Navigator(screen);
        navigator->resize(size);
        navigator->show();
        navigator->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator));
        settle();
        return screen;
    }

    // Runs queued calls, finished coroutines and deferred deletions.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The page on top of the navigator, as `T`, or null.
    template <typename T>
    T* topPage() const
    {
        return navigator && navigator->depth() > 0 ? qobject_cast<T*>(navigator->current())
                                                   : nullptr;
    }

    static Registration person(qint64 id, const QString& first, const QString& last,
                               const QString& status = QStringLiteral("checked_in"),
                               std::optional<bool> active = std::nullopt)
    {
        Registration r;
        r.id = id;
        r.firstName = first;
        r.lastName = last;
        r.code = QStringLiteral("C%1").arg(id);
        r.status = status;
        r.isQueueActive = active;
        return r;
    }

    FakePlatform platform;
    StandaloneStore standalone{platform.preferences, platform.clock};
    std::unique_ptr<AppState> state;
    std::shared_ptr<RecordingApi> api;
    Navigator* navigator = nullptr;

private:
    KitTimings saved_;
};

}  // namespace vorn::test
