// A fresh device against the Core simulator on loopback becomes the check-in
// desk: it checks a waiting guest in, reorders two checked-in guests from the
// keyboard, cancels one and returns them to the queue, and a scanner's burst of
// keys finds a guest by code.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "platform/adapters/json_file_preferences.h"
#include "qt_printers.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/mode_card.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/start/start_screen.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"
#include "stations/host_card.h"
#include "stations/host_section.h"
#include "stations/host_station.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Given to the device registry as the valid code and later typed into the start screen's code
// field, so pairing succeeds only while both use this constant.
const QString pairingCode = QStringLiteral("12345678");

// Matches the exact text and skips buttons hidden anywhere below the screen, so a button belonging
// to a step not yet shown is not returned. Null when there is none.
Button* visibleButton(QWidget* screen, const QString& text)
{
    for (Button* b : screen->findChildren<Button*>()) {
        if (b->text() == text && b->isVisibleTo(screen)) {
            return b;
        }
    }
    return nullptr;
}

// Provides a seeded simulator and two views of the result: record() and statusOf() read what the
// simulator holds, while shown() and openDialog() read what the app displays. The test checks the
// first, then waits for the second to catch up.
class HostStationEndToEnd : public ::testing::Test {
protected:
    // Saves the global kit timings before replacing them. The destructor restores them for
    // whatever test runs next in this process.
    HostStationEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    ~HostStationEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // With port 0 the system chooses a free port, which is why the test later types the
        // address from coreUrl() and not a fixed one.
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
    }

    // Null when the current screen is of another type, which makes it usable as the condition of a
    // wait for a screen change.
    template <typename T>
    T* shown(AppRoot& root) const
    {
        return qobject_cast<T*>(root.shell()->currentScreen());
    }

    // The simulator's record of a registration.
    Json record(qint64 id) const
    {
        return server->withCore([id](sim::CoreApi& api) {
            return api.event().registration(id).value_or(Json());
        });
    }
    QString statusOf(qint64 id) const
    {
        // An unknown id yields a null Json from record(), and value() works only on an object.
        // Such an id therefore gives an empty string, which matches no status the test waits for.
        const Json r = record(id);
        return r.is_object() ? QString::fromStdString(r.value("status", std::string())) : QString();
    }

    // Takes the last modal in the overlay's list. The empty check comes first because last() must
    // not be called on an empty list, and a modal that is not a Dialog also gives null.
    Dialog* openDialog(AppRoot& root) const
    {
        const QList<Modal*> modals = root.navigator()->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // Each of these is built from the ones above it, so they must stay in this order. The server,
    // declared last of the four, is destroyed first.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;

private:
    KitTimings saved_;
};

// One long run in which later steps build on earlier ones: checking a guest in helps provide the
// two cards that reordering needs, and the restored guest is again among the checked-in ones when
// the scan begins.
TEST_F(HostStationEndToEnd, FreshDeskChecksInReordersCancelsRestoresAndScans)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real preferences file in a new, empty folder replaces the fake one, so the app finds no
    // earlier choice and begins at the mode selection.
    JsonFilePreferences preferences(dir.filePath(QStringLiteral("preferences.json")));
    FakePlatform fakes;
    PlatformServices services = fakes.services();
    // The services hold pointers to these local objects. They are declared before root, so they
    // are still alive when root is destroyed at the end of the test.
    services.preferences = &preferences;
    services.clock = &clock;

    Timings timings;
    timings.splashFullRun = 200ms;
    timings.splashFinish = 20ms;
    timings.splashLinger = 10ms;
    timings.shellCrossFade = 10ms;
    AppRoot root(services, timings);
    root.resize(1280, 900);
    root.show();
    // The reorder and scanner steps depend on keyboard focus, which belongs to the active window.
    root.activateWindow();
    AppState& state = root.state();

    // Coordinated, the simulator's address by hand, the printed code, the desk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<ModeSelectScreen>(root) != nullptr; }, 10000));
    QTest::mouseClick(shown<ModeSelectScreen>(root)->coordinatedCard(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<StartScreen>(root) != nullptr; }, 10000));
    StartScreen* start = shown<StartScreen>(root);
    Button* manual = visibleButton(start, QStringLiteral("Enter the address manually"));
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(manual, Qt::LeftButton);
    QTest::keyClicks(start->addressField(), server->coreUrl().mid(QStringLiteral("http://").size()));
    QTest::keyClick(start->addressField(), Qt::Key_Return);
    // flush() is called on every try, before the phase is read, and the wait between tries lets
    // the server's answer arrive.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            start->flush();
            return start->phase() == StartPhase::pairing;
        },
        10000));
    // keyClicks adds to whatever the field holds, so a name already filled in has to be cleared
    // first.
    start->deviceNameField()->clear();
    QTest::keyClicks(start->deviceNameField(), QStringLiteral("Desk"));
    // No Return or click follows the code: completing it is enough for the start screen to pair
    // and move on to the station list.
    QTest::keyClicks(start->codeField(), pairingCode);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            start->flush();
            return start->phase() == StartPhase::pickStation;
        },
        10000));
    QTest::mouseClick(start->stationRow(StationType::host), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<StationScreen>(root) != nullptr; }, 10000));
    EXPECT_EQ(state.stationType(), StationType::host);
    auto* frame = shown<StationScreen>(root);

    HostStation* desk = nullptr;
    // Both sections must have a card. One guest already checked in plus the one checked in next
    // makes the two that the reorder step requires.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            desk = qobject_cast<HostStation*>(frame->station());
            if (desk) {
                desk->renderNow();
            }
            return desk && !desk->cardsOf(hostkeys::pending).isEmpty() &&
                   desk->cardsOf(hostkeys::checkedIn).size() >= 1;
        },
        10000))
        << "the seeded day has guests waiting and checked in";

    // Check the first waiting guest in.
    const qint64 waiting = desk->cardsOf(hostkeys::pending).first()->registration().id;
    QTest::mouseClick(desk->cardFor(waiting)->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(waiting) == u"checked_in"; }, 10000));
    // The simulator already has the new status here. This second wait is for the desk to learn of
    // it and draw the guest's card in the checked-in section.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            desk->renderNow();
            HostCard* card = desk->cardFor(waiting);
            return card && card->sectionKey() == hostkeys::checkedIn;
        },
        10000));

    // Reorder: the last checked-in guest moves one up from the keyboard.
    QList<HostCard*> checkedIn = desk->cardsOf(hostkeys::checkedIn);
    // Two cards are the least that can be swapped. With exactly two, upper is index 0 and lower is
    // index 1.
    ASSERT_GE(checkedIn.size(), 2);
    const qint64 upper = checkedIn[checkedIn.size() - 2]->registration().id;
    const qint64 lower = checkedIn.last()->registration().id;
    // Alt+Up acts on the card that has the focus, so the focus is set before the key is sent.
    checkedIn.last()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(checkedIn.last(), Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A missing sort_order counts as 0. The comparison is strict, so two records without
            // one compare as 0 < 0 and the wait goes on.
            return record(lower).value("sort_order", 0) < record(upper).value("sort_order", 0);
        },
        10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            desk->renderNow();
            const QList<HostCard*> now = desk->cardsOf(hostkeys::checkedIn);
            // Gives a card's position in the section, or -1 when it is not there. The check below
            // then fails for either guest missing: lower must be at least 0, and an absent upper
            // at -1 can never be greater than that.
            const auto at = [&](qint64 id) {
                for (qsizetype i = 0; i < now.size(); ++i) {
                    if (now[i]->registration().id == id) {
                        return i;
                    }
                }
                return qsizetype(-1);
            };
            return at(lower) >= 0 && at(lower) < at(upper);
        },
        10000));

    // Cancel a waiting guest ("Cancel It"), then return them to the queue.
    ASSERT_FALSE(desk->cardsOf(hostkeys::pending).isEmpty());
    const qint64 leaving = desk->cardsOf(hostkeys::pending).first()->registration().id;
    QTest::mouseClick(desk->cardFor(leaving)->cancelButton(), Qt::LeftButton);
    // Cancelling asks first, so the guest's status is not expected to change until the dialog's
    // own button is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog(root) != nullptr; }, 10000));
    ActionButton* cancelIt = nullptr;
    for (ActionButton* b : openDialog(root)->buttons()) {
        if (b->text() == QStringLiteral("Cancel It")) {
            cancelIt = b;
        }
    }
    ASSERT_NE(cancelIt, nullptr);
    QTest::mouseClick(cancelIt, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(leaving) == u"cancelled"; }, 10000));
    // A cancelled guest is listed in the completed section, and there the primary button offers
    // the return. Checking its text first ensures that the next click restores the guest and does
    // nothing else.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            desk->renderNow();
            HostCard* card = desk->cardFor(leaving);
            return card && card->sectionKey() == hostkeys::completed &&
                   card->primaryButton()->text() == QStringLiteral("Return to Queue");
        },
        10000));
    // Returned to the queue, the guest is checked in again.
    QTest::mouseClick(desk->cardFor(leaving)->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(leaving) == u"checked_in"; }, 10000));

    // A scanner types a ticket's link into the desk's window and Return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog(root) == nullptr; }, 10000));
    desk->renderNow();
    // A copy, because the search that follows redraws the desk and the card it came from may not
    // last.
    const Registration found = desk->cardsOf(hostkeys::checkedIn).first()->registration();
    ASSERT_TRUE(found.code && !found.code->isEmpty());
    // The focus rests on a card, as after a click on one; the keys go there.
    HostCard* resting = desk->cardsOf(hostkeys::checkedIn).last();
    // The scanned guest is the first card and the focus is on the last, so with two or more cards
    // the keys land on a different guest's card and the desk still has to recognise them as a
    // scan.
    resting->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(resting, QStringLiteral("https://tickets.example/r/") + *found.code);
    QTest::keyClick(resting, Qt::Key_Return);
    // Only the code may remain from the typed link: one ending in /r/AB12 has to leave AB12 in the
    // search field.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return desk->searchField()->text() == *found.code; }, 10000));
    desk->renderNow();
    // The field keeps the code as scanned while the term used for searching is in lower case, so
    // AB12 is searched as ab12.
    EXPECT_EQ(desk->searchTerm(), found.code->toLower());
    ASSERT_NE(desk->cardFor(found.id), nullptr);
    // Having a card is not enough, since the search could have hidden it. The scanned guest's card
    // must also be showing.
    EXPECT_TRUE(desk->cardFor(found.id)->isVisibleTo(desk));
}

}  // namespace

#endif
