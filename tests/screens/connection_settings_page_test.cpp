// The connection page: the Cores found while it is open, the address typed by
// hand, the footer that tells how the connection stands, and re-pairing.

#include "fake_core.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/action_button.h"
#include "kit/list_row.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_list_section.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/settings/pages/connection_settings_page.h"
#include "station_fixture.h"

namespace vorn::test {
namespace {

// Starts each test with a connected camera station and a 30-second scan, long enough to keep
// running while a test announces Cores. A test that needs another state calls makeState before
// openPage, because the page is built on a reference to the current state and makeState replaces
// that object.
class ConnectionSettingsPageTest : public StationTest {
protected:
    ConnectionSettingsPageTest() { makeState(30s); }

    // A new state whose scans last `window`: a camera station connected to the Core
    // at `serverUrl`, or, without one, a device that has not stored an address yet.
    void makeState(Millis window,
                   std::optional<QString> serverUrl = QStringLiteral("http://127.0.0.5:8585"))
    {
        Timings timings;
        timings.connectionScan = window;
        state = std::make_unique<AppState>(platform.services(), timings);
        if (!serverUrl) {
            // Loading comes first because it brings in the values stored earlier; the address can
            // then be removed from what was loaded.
            runTask(state->loadPreferences());
            state->settings().setAppMode(AppMode::coordinated);
            // The fixture's first state stored one.
            state->settings().forgetServerUrl();
            // Leaves before a backend or a connected status is set, so this variant stays
            // unconnected.
            return;
        }
        setUpCoordinated(*state, *serverUrl, StationType::camera);
        state->connection().useBackend(api);
        // The connection is declared by writing the status directly, which lets the tests choose
        // the event name the footer shows.
        editStatus(*state, [](ConnectionStatus& c) {
            c.connected = true;
            c.eventName = QStringLiteral("Winter Wonderland");
        });
    }

    // Pushes the page over an empty base widget, so a pop has something to return to. The page is
    // settled before it is handed back.
    ConnectionSettingsPage* openPage()
    {
        base = open(new QWidget);
        page = new ConnectionSettingsPage(*state);
        navigator->push(page);
        settle();
        return page;
    }

    // The browser discovery is running on now.
    FakeServiceBrowser* browser() const
    {
        // Searches from the newest browser backwards, as every new scan adds one to the list.
        // Entries may be null or may have stopped browsing, and both are passed over. The result
        // is null when no discovery is running.
        for (qsizetype i = platform.browsers.size() - 1; i >= 0; --i) {
            if (platform.browsers[i] && !platform.browsers[i]->browsing.isEmpty()) {
                return platform.browsers[i];
            }
        }
        return nullptr;
    }

    // Plays the part of a Core answering the scan. It needs an open page and a running browser.
    // Settling and flushing afterwards brings the rows up to date before the caller reads them.
    void announce(const QString& name, const QString& host, int port)
    {
        ASSERT_NE(browser(), nullptr);
        // The list of addresses is left empty, so the page has only the host to show and to
        // connect to.
        Q_EMIT browser()->serviceResolved({name, host, {}, port});
        settle();
        page->flush();
    }

    QStringList serverTitles() const
    {
        QStringList titles;
        for (ListRow* row : page->serverRows()) {
            titles.append(row->title() + QStringLiteral(" | ") + row->subtitle() +
                          (row->accessory() == ListRow::Accessory::checkmark ? " \u2713" : ""));
        }
        return titles;
    }

    QWidget* base = nullptr;
    ConnectionSettingsPage* page = nullptr;
};

TEST_F(ConnectionSettingsPageTest, ListsTheCoresFoundAndChecksTheStoredOne)
{
    openPage();
    EXPECT_EQ(page->addressField()->text(), "http://127.0.0.5:8585");
    ASSERT_NE(browser(), nullptr) << "discovery runs while the page is open";
    EXPECT_TRUE(page->isScanning());
    EXPECT_TRUE(page->scanningRow()->isVisible());
    // A scan is already under way, so another cannot be requested until it ends.
    EXPECT_FALSE(page->discoverButton()->isEnabled());
    EXPECT_FALSE(page->noServersRow()->isVisible());

    announce(QStringLiteral("Back Office Core"), QStringLiteral("127.0.0.7"), 8585);
    announce(QStringLiteral("Front Desk Core"), QStringLiteral("127.0.0.5"), 8585);
    EXPECT_EQ(serverTitles(), (QStringList{"Back Office Core | 127.0.0.7:8585",
                                           "Front Desk Core | 127.0.0.5:8585 \u2713"}));
    // The first Core found hides the searching row, long before the 30 seconds are over.
    EXPECT_FALSE(page->scanningRow()->isVisible());

    // Tapping a Core connects to it.
    QTest::mouseClick(page->serverRows()[0], Qt::LeftButton);
    EXPECT_EQ(state->serverUrl(), "http://127.0.0.7:8585");

    // Leaving the page ends discovery.
    QPointer<FakeServiceBrowser> running = browser();
    navigator->pop();
    settle();
    // Leaving may destroy the browser or merely stop it. The guarded pointer becomes null in the
    // first case, so either outcome is accepted.
    EXPECT_TRUE(!running || running->browsing.isEmpty());
}

TEST_F(ConnectionSettingsPageTest, NothingFoundAfterTheScanWindowSaysSo)
{
    // A short window lets the scan run out within the test. It has to be set before the page opens
    // and starts scanning.
    makeState(100ms);
    openPage();
    // The page is flushed on every poll so that the end of the scan reaches its rows before they
    // are examined.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page->flush();
            return page->noServersRow()->isVisible();
        },
        5000));
    EXPECT_EQ(page->noServersRow()->subtitle(), "Check this app is allowed under Local Network");
    EXPECT_EQ(page->noServersRow()->accessory(), ListRow::Accessory::chevron);
    EXPECT_FALSE(page->scanningRow()->isVisible());

    EXPECT_TRUE(page->discoverButton()->isEnabled());

    // "Discover" browses anew, for another window.
    const qsizetype browsers = platform.browsers.size();
    QTest::mouseClick(page->discoverButton(), Qt::LeftButton);
    // A new scan uses a new browser rather than restarting the previous one, so the count rises by
    // exactly one.
    EXPECT_EQ(platform.browsers.size(), browsers + 1);
    ASSERT_NE(browser(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page->flush();
            return !page->isScanning() && page->noServersRow()->isVisible();
        },
        5000));
}

TEST_F(ConnectionSettingsPageTest, ReturnTakesTheAddressAsTypedAndConnectTrimsIt)
{
    FakeCore core;
    core.start();
    // The event name in this answer is what the footer shows once the connection stands.
    core.answer("GET", "/api/status", FakeAnswer::json({{"event_name", "Elf Parade"}}));
    openPage();

    // Return: the trailing space goes along (and the address does not answer).
    page->addressField()->setText(core.baseUrl() + QStringLiteral(" "));
    // Return passes the text on untouched. With the space at its end the address fails, so the
    // wait is for an error rather than a connection.
    QTest::keyClick(page->addressField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->errorText().has_value(); }, 10000));
    EXPECT_EQ(state->serverUrl(), core.baseUrl() + QStringLiteral(" "));
    settle();
    page->flush();
    EXPECT_EQ(page->view().footer, "Cannot reach server");

    // "Connect": trimmed, and the page shows the connection.
    QTest::mouseClick(page->connectButton(), Qt::LeftButton);
    // Waits for both effects: the connection itself and the field being rewritten to the trimmed
    // address.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state->connected() && page->addressField()->text() == core.baseUrl(); },
        10000));
    EXPECT_EQ(state->serverUrl(), core.baseUrl());
    EXPECT_EQ(platform.preferences.text(QStringLiteral("server_url")), core.baseUrl());
    page->flush();
    EXPECT_EQ(page->view().footer, "Connected \u2014 Elf Parade");

    // A blank address connects nowhere.
    page->addressField()->setText(QStringLiteral("  "));
    page->flush();
    EXPECT_FALSE(page->connectButton()->isEnabled());
    // Return bypasses the disabled button, so it needs its own check that blank text leaves the
    // stored address alone.
    QTest::keyClick(page->addressField(), Qt::Key_Return);
    EXPECT_EQ(state->serverUrl(), core.baseUrl());
}

// Walks through the footer's cases by changing one part of the status at a time: connected with an
// event name, connected without one, disconnected with an error, and disconnected with nothing to
// report, which leaves it empty.
TEST_F(ConnectionSettingsPageTest, FooterTellsHowTheConnectionStands)
{
    openPage();
    EXPECT_EQ(page->view().footer, "Connected \u2014 Winter Wonderland");
    editStatus(*state, [](ConnectionStatus& c) { c.eventName.reset(); });
    page->flush();
    EXPECT_EQ(page->view().footer, "Connected");
    editStatus(*state, [](ConnectionStatus& c) {
        c.connected = false;
        c.errorText = QStringLiteral("Connection lost");
    });
    page->flush();
    EXPECT_EQ(page->view().footer, "Connection lost");
    editStatus(*state, [](ConnectionStatus& c) { c.errorText.reset(); });
    page->flush();
    EXPECT_EQ(page->view().footer, "");
}

TEST_F(ConnectionSettingsPageTest, RePairingAsksFirstThenGoesBackToTheFirstScreen)
{
    platform.credentials.entries.insert(QStringLiteral("device_token::127.0.0.5:8585"),
                                        QStringLiteral("secret"));
    openPage();
    ASSERT_TRUE(page->pairingSection()->isVisible());

    QTest::mouseClick(page->rePairRow(), Qt::LeftButton);
    auto* dialog = qobject_cast<Dialog*>(navigator->overlay()->top());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->buttons().size(), 2);
    EXPECT_EQ(dialog->buttons()[0]->text(), "Cancel");
    EXPECT_EQ(dialog->buttons()[1]->text(), "Re-Pair");
    EXPECT_TRUE(dialog->buttons()[1]->action().isDefault);
    // Cancelling must change nothing: the page stays on top and the token stays in the store.
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->current(), page);
    EXPECT_TRUE(platform.credentials.entries.contains(QStringLiteral("device_token::127.0.0.5:8585")));

    QTest::mouseClick(page->rePairRow(), Qt::LeftButton);
    // The first dialog has been dismissed, so the pointer is fetched again before its buttons are
    // used.
    dialog = qobject_cast<Dialog*>(navigator->overlay()->top());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->buttons()[1], Qt::LeftButton);
    // Confirming takes effect over several event loop turns. The token is checked only after the
    // navigator has gone all the way back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == 0; }, 10000));
    EXPECT_FALSE(platform.credentials.entries.contains(QStringLiteral("device_token::127.0.0.5:8585")));
}

TEST_F(ConnectionSettingsPageTest, NoRePairingBeforeAnAddressIsStored)
{
    // Replaces the fixture's connected state with one that has no address, before the page is
    // built on it.
    makeState(30s, std::nullopt);
    openPage();
    EXPECT_FALSE(page->pairingSection()->isVisible());
    EXPECT_TRUE(page->addressField()->text().isEmpty());
}

}  // namespace
}  // namespace vorn::test
