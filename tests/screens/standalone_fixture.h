/*
 * Sets up a Standalone desk for screen tests and gives them helpers to show a screen, add guests
 * and click. The constructor readies the state and the store; a test then calls open(), which
 * makes the navigator that topModal() and topSheet() read. The kit timings are global, so they are
 * swapped on construction and put back on destruction.
 */
#pragma once

#include "fake_platform.h"
#include "kit/bottom_sheet.h"
#include "kit/dialog.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "run_task.h"
#include "services/app_state.h"
#include "services/standalone_store.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace vorn::test {

// A Standalone desk in a shown window: fake services, the state in Standalone
// mode, a loaded store, and every transition instant.
class StandaloneTest : public ::testing::Test {
protected:
    StandaloneTest() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
        runTask(state.loadPreferences());
        state.settings().setAppMode(AppMode::standalone);
        runTask(store.load());
    }
    ~StandaloneTest() override
    {
        // The navigator goes first, while the state and the store its screens use are still alive.
        // Deleting null does nothing, so a test need not call open().
        delete navigator;
        settle();
        KitTimings::current() = saved_;
    }

    // Shows `base` as the window's screen, under a navigator.
    template <typename T>
    T* open(T* base, QSize size = {1024, 768})
    {
        navigator = new Navigator(base);
        navigator->resize(size);
        navigator->show();
        navigator->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator));
        settle();
        return base;
    }

    StandaloneEntry add(QString name, int moves = 0, StandaloneGuest guest = {})
    {
        guest.name = std::move(name);
        const StandaloneEntry e = runTask(store.add(std::move(guest)));
        for (int i = 0; i < moves; ++i) {
            runTask(store.advance(e.id));
        }
        // Read again from the store, since `e` was copied before the moves.
        return *store.entry(e.id);
    }

    // Runs queued calls, pending renders and deferred deletions.
    static void settle()
    {
        // Handling one event can queue another, hence several rounds. processEvents() alone can
        // leave deferred deletions waiting, so they are sent explicitly.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    Modal* topModal() const { return navigator->overlay()->top(); }
    template <typename T>
    T* topSheet() const
    {
        auto* sheet = qobject_cast<BottomSheet*>(topModal());
        return sheet ? qobject_cast<T*>(sheet->content()) : nullptr;
    }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    // Declared before the state and the store, which are built from it and must be destroyed
    // before it.
    FakePlatform platform;
    AppState state{platform.services()};
    StandaloneStore store{platform.preferences, platform.clock};
    Navigator* navigator = nullptr;

private:
    KitTimings saved_;
};

}  // namespace vorn::test
