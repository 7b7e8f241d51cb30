/*
 * Checks how connection and cloud facts become what staff and guests see, from pure rule functions
 * up to live widgets and the pulsing border. The rule tests feed hand-built facts to the functions
 * and compare whole results. The widget tests share a fixture that edits one connection status,
 * derives facts from it, hands these to all three banners and flushes them before anything is
 * asserted. Announcements are caught by an observer that lives as long as the collecting object.
 */
#include "state_shapes.h"
#include "fake_platform.h"
#include "kit/button.h"
#include "kit/live_region.h"
#include "kit/spinner.h"
#include "qt_printers.h"
#include "screens/station/station_screen_model.h"
#include "services/app_state.h"
#include "theme/icons.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/kiosk_cloud_notice.h"
#include "widgets/offline_banner.h"
#include "widgets/status_banner_model.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// An empty message leaves the banner to its built-in sentence; a filled one is shown in its place,
// as the announcement test checks with "Sync paused".
CloudStatus cloud(CloudState state, const QString& message = {})
{
    CloudStatus status;
    status.state = state;
    status.message = message;
    return status;
}

TEST(OfflineBannerView, SaysWhyAndOffersWhatCanBeDone)
{
    // The baseline that each case departs from: a station that is fully set up but has no
    // connection. Clearing either of the two flags is enough to silence the banner, as the last
    // two cases show.
    const ConnectionFacts lost = [] {
        ConnectionFacts f;
        f.serverSet = true;
        f.stationSet = true;
        return f;
    }();
    struct Case {
        const char* name;
        ConnectionFacts facts;
        std::optional<OfflineBannerView> expected;
    };
    // Works on a copy of the baseline, so one case's change can't leak into the next.
    auto with = [&](auto change) {
        ConnectionFacts f = lost;
        change(f);
        return f;
    };
    // The table also fixes precedence: relaunching wins over the watchdog's answer, and a Core
    // that answers badly wins over "isn't running". The relaunch button appears only in cases
    // where the watchdog is reachable.
    const std::vector<Case> cases = {
        {"lost", lost,
         OfflineBannerView{"Lost connection to the Core \u2014 reconnecting\u2026",
                           OfflineTrailing::none}},
        {"watchdog answers", with([](auto& f) { f.watchdogReachable = true; }),
         OfflineBannerView{"The Core app isn\u2019t running on its computer",
                           OfflineTrailing::relaunchButton}},
        {"relaunching", with([](auto& f) {
             // The watchdog is still reachable here, yet the spinner replaces the button, so a
             // relaunch under way is not offered again.
             f.watchdogReachable = true;
             f.relaunching = true;
         }),
         OfflineBannerView{"Starting the Core \u2014 reconnecting\u2026", OfflineTrailing::spinner}},
        // A Core whose port is open runs: it answers badly or slowly, it is not down.
        {"core answers badly", with([](auto& f) {
             f.watchdogReachable = true;
             f.coreNotAnswering = true;
         }),
         OfflineBannerView{"The Core isn\u2019t answering properly \u2014 retrying\u2026",
                           OfflineTrailing::relaunchButton}},
        {"core answers badly, no watchdog", with([](auto& f) { f.coreNotAnswering = true; }),
         OfflineBannerView{"The Core isn\u2019t answering properly \u2014 retrying\u2026",
                           OfflineTrailing::none}},
        {"watchdog's own words", with([](auto& f) {
             // The error text replaces the built-in sentence, and the button stays so that staff
             // can try once more.
             f.watchdogReachable = true;
             f.relaunchError = QStringLiteral("Core binary missing");
         }),
         OfflineBannerView{"Core binary missing", OfflineTrailing::relaunchButton}},
        {"connected", with([](auto& f) { f.connected = true; }), std::nullopt},
        {"pairing", with([](auto& f) { f.needsPairing = true; }), std::nullopt},
        {"no station", with([](auto& f) { f.stationSet = false; }), std::nullopt},
        {"no server", with([](auto& f) { f.serverSet = false; }), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offlineBannerView(c.facts), c.expected) << c.name;
    }
    // The pulse ignores pairing.
    EXPECT_TRUE(connectionPulseOn(with([](auto& f) { f.needsPairing = true; })));
    // Apart from pairing, the pulse follows the banner's conditions: a station must be chosen and
    // the connection gone.
    EXPECT_FALSE(connectionPulseOn(with([](auto& f) { f.connected = true; })));
    EXPECT_FALSE(connectionPulseOn(with([](auto& f) { f.stationSet = false; })));
}

TEST(CloudBannerRules, OnlyStaffStationsThatDealWithBookingsAndTheKioskWhenOffline)
{
    const QList<StationType> withBanner = {StationType::host, StationType::camera,
                                           StationType::preview, StationType::checkout,
                                           StationType::overview};
    // Walks all station types rather than the list above, so a newly added type is expected to
    // show no banner until it is listed.
    for (const StationType type : allStationTypes()) {
        for (const CloudState state : {CloudState::reconnecting, CloudState::offline}) {
            EXPECT_EQ(showsCloudBanner(type, cloud(state)), withBanner.contains(type))
                << stationId(type).toStdString();
        }
        // Without a cloud status there is nothing to warn about, whatever the station.
        EXPECT_FALSE(showsCloudBanner(type, std::nullopt));
    }
    EXPECT_FALSE(showsCloudBanner(std::nullopt, cloud(CloudState::offline)));
    EXPECT_TRUE(showsKioskCloudNotice(cloud(CloudState::offline)));
    // The kiosk notice waits for a real outage; a reconnecting cloud is mentioned to staff only.
    EXPECT_FALSE(showsKioskCloudNotice(cloud(CloudState::reconnecting)));
    EXPECT_FALSE(showsKioskCloudNotice(std::nullopt));
    EXPECT_EQ(cloudBannerIcon(CloudState::offline), icons::warning);
    EXPECT_EQ(cloudBannerIcon(CloudState::reconnecting), icons::sync);
}

// Collects what the banners tell assistive technology.
class Announcements {
public:
    // The callback captures this, so the object must stay where it was built while the observer is
    // installed.
    Announcements()
    {
        observeAnnouncements([this](QWidget* widget, const QString& text) {
            alerts.append({widget, text});
        });
    }
    // The empty function releases the callback; left installed, it would append to a destroyed
    // list.
    ~Announcements() { observeAnnouncements({}); }

    // Kept in order of arrival, which the tests rely on when they index into it.
    QList<std::pair<QWidget*, QString>> alerts;
};

// The banners over a state shaped by the fixture; each render hands them the
// state's facts as the station frame does.
class BannersTest : public ::testing::Test {
protected:
    // Starts as a connected host station, a type that may show the cloud banner, so a hidden
    // banner at the start is due to the facts and not to the station type. The stretch at the end
    // keeps the banners packed at the top.
    BannersTest()
    {
        setUpCoordinated(state, QStringLiteral("http://127.0.0.1:1"), StationType::host);
        editStatus(state, [](ConnectionStatus& c) { c.connected = true; });
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(offline = new OfflineBanner);
        layout->addWidget(cloudBanner = new CloudBanner);
        layout->addWidget(notice = new KioskCloudNotice);
        layout->addStretch(1);
        page.resize(700, 400);
        page.show();
        flush();
    }

    void change(const std::function<void(ConnectionStatus&)>& edit)
    {
        editStatus(state, edit);
        flush();
    }

    // Facts go in first, then pending events run, then each banner is flushed, so tests can assert
    // right after change() without a wait. The banners are flushed in layout order, which is also
    // the order in which their announcements are expected.
    void flush()
    {
        offline->setFacts(connectionFacts(state));
        cloudBanner->setFacts(cloudFacts(state));
        notice->setFacts(cloudFacts(state));
        QCoreApplication::processEvents();
        offline->flush();
        cloudBanner->flush();
        notice->flush();
    }

    // Asks whether the widget is hidden within its window, so the answer doesn't depend on the
    // window itself being on screen.
    static bool visible(QWidget* w) { return w->isVisibleTo(w->window()); }

    // Declared before the state that uses its services, and therefore destroyed after it.
    FakePlatform platform;
    AppState state{platform.services()};
    QWidget page;
    // The page owns the three banners: its layout makes them its children.
    OfflineBanner* offline;
    CloudBanner* cloudBanner;
    KioskCloudNotice* notice;
};

TEST_F(BannersTest, ConnectedStationShowsOnlyTheCloudWarning)
{
    EXPECT_FALSE(visible(offline));
    EXPECT_FALSE(visible(cloudBanner));

    // Paused is neither reconnecting nor offline, so neither cloud widget speaks up.
    change([](auto& f) { f.cloudStatus = cloud(CloudState::paused); });
    EXPECT_FALSE(visible(cloudBanner));
    EXPECT_FALSE(visible(notice));

    change([](auto& f) { f.cloudStatus = cloud(CloudState::offline); });
    EXPECT_TRUE(visible(cloudBanner));
    EXPECT_EQ(cloudBanner->text(),
              "This station can\u2019t reach Mirandel \u2014 online bookings made recently may not "
              "show here.");
    EXPECT_EQ(cloudBanner->icon(), icons::warning);
    EXPECT_TRUE(visible(notice));
    EXPECT_FALSE(visible(offline));

    // A lost Core hides the cloud warning (its status is stale) and shows the red bar.
    change([](auto& f) { f.connected = false; });
    EXPECT_FALSE(visible(cloudBanner));
    EXPECT_FALSE(visible(notice));
    EXPECT_TRUE(visible(offline));
    EXPECT_EQ(offline->text(), "Lost connection to the Core \u2014 reconnecting\u2026");
    // No watchdog has answered, so there is nothing to press and nothing to wait for.
    EXPECT_FALSE(offline->relaunchButton()->isVisibleTo(offline));
    EXPECT_FALSE(offline->spinner()->isVisibleTo(offline));
}

TEST_F(BannersTest, OfflineBannerOffersTheRelaunchAndShowsItsOutcome)
{
    change([](auto& f) {
        f.connected = false;
        f.watchdogReachable = true;
    });
    EXPECT_EQ(offline->text(), "The Core app isn\u2019t running on its computer");
    EXPECT_TRUE(offline->relaunchButton()->isVisibleTo(offline));
    EXPECT_EQ(offline->relaunchButton()->text(), "Relaunch Core");
    // The banner only has to emit the signal; the test then plays the relaunch itself by editing
    // the status.
    QSignalSpy relaunch(offline, &OfflineBanner::relaunchRequested);
    QTest::mouseClick(offline->relaunchButton(), Qt::LeftButton);
    EXPECT_EQ(relaunch.count(), 1);

    change([](auto& f) { f.relaunching = true; });
    EXPECT_EQ(offline->text(), "Starting the Core \u2014 reconnecting\u2026");
    EXPECT_TRUE(offline->spinner()->isVisibleTo(offline));
    EXPECT_FALSE(offline->relaunchButton()->isVisibleTo(offline));

    // Edits add up on one status, so the lost connection and the reachable watchdog from the first
    // change still hold here.
    change([](auto& f) {
        f.relaunching = false;
        f.relaunchError = QStringLiteral("No Core installed");
    });
    EXPECT_EQ(offline->text(), "No Core installed");
}

TEST_F(BannersTest, CloudWarningsAreAnnouncedWhenTheirTextChanges)
{
    // Created after the fixture's first flush, so only announcements from the changes below are
    // counted.
    Announcements heard;
    change([](auto& f) { f.cloudStatus = cloud(CloudState::reconnecting); });
    EXPECT_EQ(cloudBanner->icon(), icons::sync);
    ASSERT_EQ(heard.alerts.size(), 1);
    EXPECT_EQ(heard.alerts[0].first, cloudBanner);
    EXPECT_EQ(heard.alerts[0].second, "Reconnecting to Mirandel\u2026");

    // A poll that changes nothing says nothing again.
    change([](auto& f) { f.cloudStatus = cloud(CloudState::reconnecting); });
    EXPECT_EQ(heard.alerts.size(), 1);

    change([](auto& f) { f.cloudStatus = cloud(CloudState::offline, QStringLiteral("Sync paused")); });
    ASSERT_EQ(heard.alerts.size(), 3);  // the banner's new words and the kiosk notice
    EXPECT_EQ(heard.alerts[1], std::make_pair(static_cast<QWidget*>(cloudBanner),
                                              QStringLiteral("Sync paused")));
    EXPECT_EQ(heard.alerts[2].first, notice);
    EXPECT_EQ(heard.alerts[2].second, notice->text());
}

TEST_F(BannersTest, BannersThatHaveNothingToSayTakeNoSpace)
{
    // An elf station is not among the types with a cloud banner, which leaves the notice as the
    // only visible widget.
    state.settings().setStationType(StationType::elf);
    change([](auto& f) { f.cloudStatus = cloud(CloudState::offline); });
    EXPECT_FALSE(visible(cloudBanner));
    ASSERT_TRUE(visible(notice));
    // A box layout gives hidden widgets neither height nor spacing, so the third widget sits
    // exactly at the top margin.
    EXPECT_EQ(notice->y(), page.layout()->contentsMargins().top());
}

TEST(ConnectionPulseBorder, PulsesWhileASetUpStationIsDisconnected)
{
    FakePlatform platform;
    AppState state(platform.services());
    state.settings().setServerUrl(QStringLiteral("http://127.0.0.1:1"));
    state.settings().setStationType(StationType::camera);
    // Pairing is left pending on purpose: the offline banner would stay silent, but the border has
    // to pulse.
    editStatus(state, [](ConnectionStatus& c) {
        c.connected = false;
        c.needsPairing = true;
    });
    auto* child = new QWidget;
    ConnectionPulseBorder border(child);
    border.setFacts(connectionFacts(state));
    border.resize(400, 300);
    border.show();
    EXPECT_EQ(border.child(), child);
    EXPECT_TRUE(border.isPulsing());
    // The pulse is animated, so the test polls for up to two seconds until it has visibly moved
    // off zero.
    ASSERT_TRUE(QTest::qWaitFor([&] { return border.pulse() > 0.2; }, 2000));
    EXPECT_GT(border.borderOpacity(), 0.25);
    EXPECT_LE(border.borderOpacity(), 0.85);
    // The frame lets touches through to the station.
    EXPECT_EQ(border.childAt(200, 2), child);

    editStatus(state, [](ConnectionStatus& c) {
        c.connected = true;
        c.needsPairing = false;
    });
    border.setFacts(connectionFacts(state));
    // Reconnecting must reset the pulse to zero, not freeze it halfway.
    EXPECT_FALSE(border.isPulsing());
    EXPECT_EQ(border.pulse(), 0.0);
}

}  // namespace
