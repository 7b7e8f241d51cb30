// A new device set up as a Standalone desk, driven through its screens over the
// real preference file, then started again on the same file: the queue is back
// as it was left.

#include "fake_platform.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "platform/adapters/json_file_preferences.h"
#include "platform/clock.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/standalone/entry_card.h"
#include "screens/standalone/entry_detail_sheet.h"
#include "screens/standalone/standalone_lane.h"
#include "screens/standalone/standalone_screen.h"
#include "screens/standalone/walk_in_form_sheet.h"
#include "services/standalone_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two Launch objects, one after the other, each run a complete AppRoot with short splash timings
// over the same preference file, which alone carries the queue from the first run to the second.
// tap() clicks and then settles the event loop, so most checks can follow directly without a wait,
// and namesIn() reads a lane as a list of names in order. The first run leaves one guest in each
// of three statuses; the second only looks.
Timings quick()
{
    Timings t;
    t.splashFullRun = 100ms;
    t.splashFinish = 10ms;
    t.splashLinger = 10ms;
    t.shellCrossFade = 10ms;
    return t;
}

void settle()
{
    // Handling one event can post others, hence several passes. processEvents() alone does not
    // carry out deleteLater() here, so deferred deletions are sent explicitly; otherwise closed
    // sheets would linger.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A null point stands for the centre of the widget, so the exact corner (0, 0) cannot be asked
// for.
void tap(QWidget* widget, QPoint at = {})
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    settle();
}

// The app over the preference file, as the program starts it.
struct Launch {
    explicit Launch(const QString& file) : preferences(file)
    {
        services = fakes.services();
        // The file preferences and the clock replace the fakes before AppRoot is built, as it
        // reads its settings from the start.
        services.preferences = &preferences;
        services.clock = &clock;
        root = std::make_unique<AppRoot>(services, quick());
        root->resize(1100, 760);
        root->show();
    }

    // Waits for the route and then casts whatever screen is shown. The result is null if that is
    // another type, so callers check it.
    template <typename T>
    T* screenOnceShown(ShellRoute route)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return root->shell()->route() == route; }, 5000));
        settle();
        return qobject_cast<T*>(root->shell()->currentScreen());
    }

    // Null when nothing is open, or when the top sheet holds something else; addGuest() uses this
    // to see that its form has closed.
    template <typename T>
    T* topSheet() const
    {
        auto* sheet = qobject_cast<BottomSheet*>(root->navigator()->overlay()->top());
        return sheet ? qobject_cast<T*>(sheet->content()) : nullptr;
    }

    FakePlatform fakes;
    JsonFilePreferences preferences;
    Clock clock;
    PlatformServices services;
    // Declared last and so destroyed first, while the preferences, clock and services it was given
    // still exist.
    std::unique_ptr<AppRoot> root;
};

QStringList namesIn(StandaloneScreen* screen, StandaloneStatus status)
{
    screen->flush();
    QStringList names;
    // The status value serves as the index of the lane, so the enum and the lanes must keep the
    // same order.
    KeyedList<QString>* cards = screen->lanes().at(static_cast<int>(status))->cards();
    for (const QString& id : cards->keys()) {
        names.append(static_cast<EntryCard*>(cards->rowFor(id))->entry().name);
    }
    return names;
}

void addGuest(Launch& app, StandaloneScreen* screen, const QString& name)
{
    tap(screen->addButton());
    WalkInFormSheet* form = app.topSheet<WalkInFormSheet>();
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->nameInput(), name);
    tap(form->submitButton());
    // The form must be gone after submitting; a form still open would mean that the entry was not
    // accepted.
    ASSERT_EQ(app.topSheet<WalkInFormSheet>(), nullptr);
}

TEST(StandaloneRelaunch, ANewDeskKeepsItsQueueAcrossARestart)
{
    const KitTimings saved = KitTimings::current();
    KitTimings::current() = KitTimings::instant();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.json"));
    {
        Launch app(file);
        // The file does not exist yet, so no mode is stored and the app asks for one.
        auto* modeSelect = app.screenOnceShown<ModeSelectScreen>(ShellRoute::modeSelect);
        ASSERT_NE(modeSelect, nullptr);
        tap(modeSelect->standaloneCard());
        auto* screen = app.screenOnceShown<StandaloneScreen>(ShellRoute::standalone);
        ASSERT_NE(screen, nullptr);

        for (const QString& name : {QStringLiteral("Mary Smith"), QStringLiteral("Sam Wilson"),
                                    QStringLiteral("Priya Patel")}) {
            addGuest(app, screen, name);
        }
        ASSERT_EQ(namesIn(screen, StandaloneStatus::walkin),
                  (QStringList{"Mary Smith", "Sam Wilson", "Priya Patel"}));

        // Start Mary with her card's button.
        LaneColumn* waiting = screen->lanes()[0];
        // Both keys are copied before the first tap. Starting Mary moves her out of this lane,
        // after which Sam would be at index 0.
        const QString mary = waiting->cards()->keys()[0];
        const QString sam = waiting->cards()->keys()[1];
        tap(waiting->cardFor(mary)->actionButton());
        // Sam: started and resolved from his detail sheet, which stays open.
        EntryCard* samCard = waiting->cardFor(sam);
        // Taps near the left edge at half height, for example (30, 40) on a card 80 high, to hit
        // the card itself and not its button.
        tap(samCard, QPoint(30, samCard->height() / 2));
        EntryDetailSheet* detail = app.topSheet<EntryDetailSheet>();
        ASSERT_NE(detail, nullptr);
        // The same button takes Sam one status further each time: first to in progress, then,
        // after the flush, to resolved.
        tap(detail->advanceButton());
        detail->flush();
        tap(detail->advanceButton());
        tap(detail->closeButton());

        EXPECT_EQ(namesIn(screen, StandaloneStatus::walkin), QStringList{"Priya Patel"});
        EXPECT_EQ(namesIn(screen, StandaloneStatus::inProgress), QStringList{"Mary Smith"});
        EXPECT_EQ(namesIn(screen, StandaloneStatus::resolved), QStringList{"Sam Wilson"});
    }
    {
        // The first app was destroyed at the end of its block, so everything shown now was read
        // from the file. The stored mode also skips the mode choice.
        Launch app(file);
        auto* screen = app.screenOnceShown<StandaloneScreen>(ShellRoute::standalone);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(app.root->standalone().loaded());
        EXPECT_EQ(namesIn(screen, StandaloneStatus::walkin), QStringList{"Priya Patel"});
        EXPECT_EQ(namesIn(screen, StandaloneStatus::inProgress), QStringList{"Mary Smith"});
        EXPECT_EQ(namesIn(screen, StandaloneStatus::resolved), QStringList{"Sam Wilson"});
        // One guest per lane makes 3; a larger total would reveal a duplicate.
        EXPECT_EQ(app.root->standalone().entries().size(), 3);
    }
    KitTimings::current() = saved;
}

}  // namespace
