#pragma once

#include "kit/kit_timings.h"
#include "kit/navigator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace vorn::test {

// Kit tests run with every transition instant, in a shown window whose root is
// a navigator over a plain base page.
class KitTest : public ::testing::Test {
protected:
    KitTest() : saved_(KitTimings::current()) { KitTimings::current() = KitTimings::instant(); }
    ~KitTest() override
    {
        delete navigator;
        settle();
        KitTimings::current() = saved_;
    }

    // A window with a navigator, shown and active (so that focus works).
    Navigator* openWindow(QSize size = {800, 600})
    {
        base = new QWidget;
        navigator = new Navigator(base);
        navigator->resize(size);
        navigator->show();
        navigator->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator));
        return navigator;
    }

    // Runs queued calls and deferred deletions.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static void press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }

    QWidget* base = nullptr;
    Navigator* navigator = nullptr;

private:
    KitTimings saved_;
};

}  // namespace vorn::test
