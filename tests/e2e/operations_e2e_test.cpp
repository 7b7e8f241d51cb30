// A manager's station paired with the Core simulator on loopback, with both
// operations switched on, opens them from the settings as staff do: it closes two
// of today's blocks with a message to the customers, and texts a booked guest
// that the visit runs 15 minutes behind. The simulator shows what went out, once.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/kit_timings.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "qt_printers.h"
#include "screens/operations/emergency_ops_page.h"
#include "screens/operations/messaging_ops_page.h"
#include "screens/operations/ops_rows.h"
#include "screens/settings/settings_nav_row.h"
#include "screens/settings/settings_operations_section.h"
#include "screens/settings/settings_screen.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Each test opens a page by way of the settings, fills it in, confirms in a dialog and then
// compares three things: the result on the page, the request body in the server's log and the
// entry in the Core's outbox. openFromSettings is the shared way in, and click, waitForModal and
// chooseInDialog wait for their widgets, so the tests need no fixed delays. SetUp ends only when
// the station screen is up and connected, which the tests count on. The Core and the app run on
// separate clocks.
const QString pairingCode = QStringLiteral("12345678");

// The simulated Core's day stands at 11 in the morning, before its first block.
class MorningClock : public Clock {
public:
    // Only the time is fixed. The date is still today's, so the Core's day is the same calendar
    // day as the app's.
    QDateTime now() const override { return QDateTime(QDate::currentDate(), QTime(11, 0)); }
};

class OperationsEndToEnd : public ::testing::Test {
protected:
    OperationsEndToEnd() : saved_(KitTimings::current())
    {
        // Shared by the whole process, hence the copy taken in the initializer and put back by the
        // destructor.
        KitTimings::current() = KitTimings::instant();
    }
    ~OperationsEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());

        // Pairs directly in the Core's device registry, without a request over the network.
        const auto pairing = server->withCore([](sim::CoreApi& api) {
            return api.devices().pair(pairingCode, QStringLiteral("Manager"));
        });
        // Must hold before the token is dereferenced for the credentials below.
        ASSERT_TRUE(pairing.token.has_value());
        // The app's settings and token go into the fakes before AppRoot is built, so it starts as
        // a paired station.
        fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
        fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
        fakes.preferences.setBoolean(QStringLiteral("emergency_ops_enabled"), true);
        fakes.preferences.setBoolean(QStringLiteral("messaging_ops_enabled"), true);
        fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), *pairing.token);
        PlatformServices services = fakes.services();
        services.clock = &appClock;
        // The splash and the shell's cross-fade have timings of their own, apart from KitTimings.
        // The four values add up to 240 ms, well inside the 10 seconds allowed below.
        Timings timings;
        timings.splashFullRun = 200ms;
        timings.splashFinish = 20ms;
        timings.splashLinger = 10ms;
        timings.shellCrossFade = 10ms;
        root = std::make_unique<AppRoot>(services, timings);
        root->resize(1280, 800);
        root->show();
        // A fatal failure here keeps the test body from running, so openFromSettings can take the
        // current screen to be a StationScreen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* frame = qobject_cast<StationScreen*>(root->shell()->currentScreen());
                return frame && root->state().connected();
            },
            10000));
    }

    // Opens the settings with the gear and then the operations row `pick` names.
    template <typename Page>
    Page* openFromSettings(SettingsNavRow* (OperationsSection::*pick)() const)
    {
        auto* frame = qobject_cast<StationScreen*>(root->shell()->currentScreen());
        IconButton* gear = nullptr;
        for (IconButton* b : frame->navigationBar()->findChildren<IconButton*>()) {
            // Keeps the gear found so far when a button has another name; with no match it stays
            // null, which click reports.
            gear = b->accessibleName() == QLatin1String("Settings") ? b : gear;
        }
        // A failure inside click ends only click. The wait below then times out and the function
        // returns null, which the tests assert on.
        click(gear);
        Navigator* navigator = root->navigator();
        SettingsScreen* settings = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (settings = qobject_cast<SettingsScreen*>(navigator->current())); },
            10000));
        if (!settings) {
            return nullptr;
        }
        settings->flush();
        OperationsSection* operations = nullptr;
        for (SettingsSection* s : settings->sections()) {
            operations = operations ? operations : qobject_cast<OperationsSection*>(s);
        }
        EXPECT_NE(operations, nullptr);
        if (!operations) {
            return nullptr;
        }
        // pick is a pointer to a member function, such as &OperationsSection::emergencyPageRow,
        // called here on the section just found.
        click((operations->*pick)());
        Page* page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (page = qobject_cast<Page*>(navigator->current())); }, 10000));
        return page;
    }

    Modal* waitForModal()
    {
        Modal* modal = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (modal = root->navigator()->overlay()->top()) != nullptr; }, 10000));
        return modal;
    }

    // Clicks the first button whose text equals the label exactly. A missing button is recorded as
    // a failure without ending the calling test.
    void chooseInDialog(const QString& label)
    {
        auto* dialog = qobject_cast<Dialog*>(waitForModal());
        ASSERT_NE(dialog, nullptr);
        for (ActionButton* b : dialog->buttons()) {
            if (b->text() == label) {
                click(b);
                return;
            }
        }
        ADD_FAILURE() << "no action " << label.toStdString();
    }

    // The bodies of the requests for `path` the simulator answered.
    QList<Json> sentTo(const std::string& path)
    {
        QList<Json> bodies;
        const Json log = server->log();
        for (const Json& entry : log.at("entries")) {
            if (entry["path"].get<std::string>() == path) {
                // An entry without a body is kept as null, so the size of the list still counts
                // every request to the path.
                bodies.append(entry.value("body", Json()));
            }
        }
        return bodies;
    }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A widget can exist before its page shows it, so the click waits until it is visible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }, 10000));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Order matters: devices and core are built from simClock. On destruction root goes before the
    // fakes, the server and the clocks it works with.
    MorningClock simClock;
    Clock appClock;
    sim::DeviceRegistry devices{simClock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{simClock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;
    std::unique_ptr<AppRoot> root;

private:
    KitTimings saved_;
};

TEST_F(OperationsEndToEnd, AManagerClosesTwoBlocksWithAMessage)
{
    auto* page = openFromSettings<EmergencyOpsPage>(&OperationsSection::emergencyPageRow);
    ASSERT_NE(page, nullptr);
    // Blocks 0 and 1 are read next, so at least two must have loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->model().blocks.size() >= 2; }, 10000));
    // Copies, because the page reloads its list after the closure while the ids and counts are
    // still needed below.
    const OperationsBlock first = page->model().blocks[0];
    const OperationsBlock second = page->model().blocks[1];
    click(page->blockRow(first.blockId));
    click(page->blockRow(second.blockId));
    EXPECT_EQ(page->closeButton()->text(), QStringLiteral("Close 2 Blocks\u2026"));

    click(page->closeButton());
    auto* dialog = qobject_cast<Dialog*>(waitForModal());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<TextArea*>()->setText(QStringLiteral("Santa is unwell today. Sorry!"));
    chooseInDialog(QStringLiteral("Declare Closure"));

    // Counts of 3 and 4 give "Closed 2 blocks, 7 bookings affected."; counts of 1 and 0 give "1
    // booking", without the s.
    const qint64 affected = first.count + second.count;
    const QString expected = QStringLiteral("Closed 2 blocks, %1 booking%2 affected.")
                                 .arg(affected)
                                 .arg(affected == 1 ? "" : "s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->model().resultText == expected; }, 10000))
        << page->model().resultText.value_or(QString()).toStdString();
    EXPECT_FALSE(page->model().resultIsError);
    // The reload may finish after the result text appears, so this needs a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->blockRow(first.blockId) == nullptr; }, 10000))
        << "the reloaded list no longer has the closed blocks";

    // The simulator closed them, once, with the message as typed.
    const QList<Json> sent = sentTo("/api/operations/closure");
    ASSERT_EQ(sent.size(), 1);
    // A JSON array compares in order: the ids must arrive as the blocks were picked.
    EXPECT_EQ(sent[0]["block_ids"], (Json{first.blockId, second.blockId}));
    EXPECT_EQ(sent[0]["customer_message"], "Santa is unwell today. Sorry!");
    // The test picks no reason, so this is the one the page offers by itself.
    EXPECT_EQ(sent[0]["reason_code"], page->model().reasonCode.toStdString());
    const Json outbox = server->withCore([](sim::CoreApi& api) { return api.outbox(); });
    // Both blocks share a single outbox entry, whose closed count is 2.
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0]["closed"], 2);
    EXPECT_EQ(outbox[0]["affected"], affected);
}

TEST_F(OperationsEndToEnd, AManagerTextsAGuestThatTheVisitRunsBehind)
{
    // A guest who booked online and is here: their registration carries the sync id.
    const auto guest = server->withCore([](sim::CoreApi& api) {
        for (const sim::Booking& b : api.event().bookings()) {
            if (b.registrationId && !b.syncId.isEmpty()) {
                // Both returns must have the same type for the lambda to compile: an optional pair
                // of confirmation code and sync id.
                return std::optional(std::pair(b.confirmationCode, b.syncId));
            }
        }
        return std::optional<std::pair<QString, QString>>();
    });
    ASSERT_TRUE(guest) << "the seed has guests who booked online and arrived";

    auto* page = openFromSettings<MessagingOpsPage>(&OperationsSection::messagingPageRow);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->findSection()->isVisible(); }, 10000));
    QTest::keyClicks(page->searchField(), guest->first);
    QTest::keyClick(page->searchField(), Qt::Key_Return);
    // A confirmation code is expected to find exactly one guest, so row 0 is the right one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->resultRows().size() == 1; }, 10000));
    click(page->resultRows()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->messageSection()->isVisible(); }, 10000));
    // The test leaves type and minutes as the page presets them; they return as "behind" and 15 in
    // the request below.
    EXPECT_EQ(page->typeRow()->value(), "Running behind schedule");
    EXPECT_EQ(page->byRow()->value(), "15 min");

    click(page->sendButton());
    chooseInDialog(QStringLiteral("Send"));
    // The result is set on failure too, so sendIsError has to be checked separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->model().sendResult.has_value(); }, 10000));
    EXPECT_FALSE(page->model().sendIsError) << page->model().sendResult->toStdString();
    EXPECT_TRUE(page->sendResultLine()->text().startsWith(QStringLiteral("Text sent to ")));

    const QList<Json> sent = sentTo("/api/operations/notify_person");
    ASSERT_EQ(sent.size(), 1);
    // Compares the whole body, so an additional field would fail the test as well.
    EXPECT_EQ(sent[0], (Json{{"sync_id", guest->second.toStdString()},
                             {"kind", "behind"},
                             {"minutes", 15}}));
    const Json outbox = server->withCore([](sim::CoreApi& api) { return api.outbox(); });
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0]["message_kind"], "behind");
}

}  // namespace

#endif
