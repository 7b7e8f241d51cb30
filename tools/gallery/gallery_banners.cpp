// The status banners, the kiosk's notice, the connection pulse and the prompts
// shown when a check-in or a walk-in is refused, over a stand-in station page.

#include "gallery.h"
#include "screens/station/station_screen_model.h"
#include "kit/dialog.h"
#include "kit/navigator.h"
#include "kit/themed_label.h"
#include "kit/ui_kit.h"
#include "theme/app_theme.h"
#include "widgets/booking_found_prompt.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/kiosk_cloud_notice.h"
#include "widgets/offline_banner.h"

#include <QVBoxLayout>

namespace vorn::gallery {

namespace {

// A set-up station whose connection, connected at first, `edit` leaves as it is shown.
void station(Fixture& f, const std::function<void(ConnectionStatus&)>& edit,
             StationType type = StationType::host)
{
    // Sets up first and edits the connection afterwards, so the values an entry asks for are the
    // last ones written.
    test::setUpCoordinated(*f.state, QStringLiteral("http://192.168.1.20:8585"), type);
    test::editStatus(*f.state, [&](ConnectionStatus& c) {
        // Written before edit runs, so an entry that sets only the cloud state stays connected,
        // while an entry that clears the flag has the last word.
        c.connected = true;
        edit(c);
    });
}

CloudStatus cloud(CloudState state)
{
    CloudStatus status;
    status.state = state;
    return status;
}

// A station page: the two banners over a stand-in for the station's queue, with
// the state's facts as the station frame hands them over.
QWidget* stationPage(Fixture& f)
{
    // The facts are read from the state once, while the page is built, and nothing here passes
    // later changes on. The state must therefore have its final shape before this runs, which is
    // why the entries call station() first. The page has no parent, so the caller has to take it
    // over.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* offline = new OfflineBanner;
    offline->setFacts(connectionFacts(*f.state));
    layout->addWidget(offline);
    auto* cloudBanner = new CloudBanner;
    cloudBanner->setFacts(cloudFacts(*f.state));
    layout->addWidget(cloudBanner);
    auto* body = new EmptyState(u'\ue7fd', QObject::tr("No one in the queue"),
                                QObject::tr("Checked-in customers appear here."));
    // The stretch factor of 1 gives the body the height the banners leave, so a taller banner
    // takes room from the body and the page keeps its size.
    layout->addWidget(body, 1);
    return page;
}

QWidget* kioskPage(Fixture& f)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(8);
    // This stretch and the equal one after the notice share the spare height, which keeps the
    // texts in the vertical middle whatever height the notice takes.
    layout->addStretch(1);
    auto* title = new ThemedLabel(QObject::tr("Welcome! Let\u2019s find your booking"),
                                  TextRole::heading, fonts::sized(30, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* subtitle = new ThemedLabel(QObject::tr("Type your email, phone or booking code."),
                                     TextRole::secondary, fonts::sized(17));
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    auto* notice = new KioskCloudNotice;
    notice->setFacts(cloudFacts(*f.state));
    layout->addWidget(notice);
    layout->addStretch(1);
    return page;
}

// Builds the booking as JSON and lets FoundBooking::fromJson read it, so the prompts get what
// parsing yields, not fields set by hand. Code and matched fields are the same for each booking;
// the slot may be an empty string.
FoundBooking booking(qint64 id, const char* first, const char* last, const char* slot,
                     const char* action, bool late = false)
{
    Json json{{"id", id},         {"code", "XMAS-4821"},  {"first_name", first},
              {"last_name", last}, {"slot_label", slot}, {"matched_on", Json::array({"email", "phone"})},
              {"action", action},  {"is_late", late}};
    // action is a C string, so it is wrapped in std::string to compare the text; == on bare
    // pointers would compare addresses. Only a booking that returns to the queue carries a cancel
    // reason; for check_in the key is left out altogether.
    if (std::string(action) == "return_to_queue") {
        json["cancel_reason"] = "cancelled_online";
    }
    return FoundBooking::fromJson(json);
}

Navigator* withPrompt(const BookingFoundPrompt& prompt)
{
    // The prompt has to be presented on a navigator, so an empty widget serves as the page beneath
    // it.
    auto* navigator = new Navigator(new QWidget);
    presentBookingFound(navigator, prompt);
    return navigator;
}

}  // namespace

// The plain case that the next entries build on: watchdog, failure cause and relaunch fields keep
// their defaults here, and each later offline entry sets one or two of them.
VORN_GALLERY({.screen = "banners", .state = "offline", .size = {900, 360}, .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) { c.connected = false; });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "offline-relaunch",
              .size = {900, 360},
              .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.watchdogReachable = true;
                  });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "offline-not-answering",
              .size = {900, 360},
              .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.watchdogReachable = true;
                      c.failureCause = CoreFailureCause::notAnswering;
                  });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "offline-relaunching",
              .size = {900, 360},
              .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.watchdogReachable = true;
                      c.relaunching = true;
                  });
                  return stationPage(f);
              }});

// Pairs a long error sentence with a width of 420 instead of 900, to show how the banner lays out
// its text when it has little room.
VORN_GALLERY({.screen = "banners",
              .state = "offline-narrow-error",
              .size = {420, 360},
              .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.watchdogReachable = true;
                      c.relaunchError =
                          QObject::tr("The Core has not come back yet \u2014 check its computer.");
                  });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "cloud-offline",
              .size = {900, 360},
              .build = [](Fixture& f) {
                  // station() has already set connected, so the lost cloud is shown on its own,
                  // without a lost connection beside it.
                  station(f, [](ConnectionStatus& c) { c.cloudStatus = cloud(CloudState::offline); });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "cloud-reconnecting",
              .size = {900, 360},
              .build = [](Fixture& f) {
                  station(f,
                          [](ConnectionStatus& c) { c.cloudStatus = cloud(CloudState::reconnecting); });
                  return stationPage(f);
              }});

VORN_GALLERY({.screen = "banners",
              .state = "kiosk-notice",
              .size = {900, 520},
              .build = [](Fixture& f) {
                  station(
                      f, [](ConnectionStatus& c) { c.cloudStatus = cloud(CloudState::offline); },
                      StationType::kiosk);
                  return kioskPage(f);
              }});

// Runs the event loop for 900 ms instead of the default 60, so the pulse has time to move on from
// its first frame.
VORN_GALLERY({.screen = "banners",
              .state = "pulse",
              .size = {900, 520},
              .build = [](Fixture& f) {
                  station(f, [](ConnectionStatus& c) { c.connected = false; });
                  // The border wraps a complete station page and needs its facts separately,
                  // because stationPage() hands them only to its own banners.
                  auto* pulse = new ConnectionPulseBorder(stationPage(f));
                  pulse->setFacts(connectionFacts(*f.state));
                  return pulse;
              },
              .settle = std::chrono::milliseconds(900)});

// The prompt entries leave the fixture alone: what they show comes from the exception they build,
// so no station is set up.
VORN_GALLERY({.screen = "prompts", .state = "staff-one", .size = {900, 700}, .build = [](Fixture&) {
                  const BookingFoundException found(
                      {}, {booking(7, "Mary", "Smith", "2:30 PM", "check_in")});
                  return withPrompt(StaffPrompt(found));
              }});

VORN_GALLERY({.screen = "prompts", .state = "staff-two", .size = {900, 800}, .build = [](Fixture&) {
                  // Two contrasting bookings, both late: one with a slot and check_in, the other
                  // with long names, an empty slot and return_to_queue, for which booking() adds
                  // the cancel reason.
                  const BookingFoundException found(
                      {}, {booking(7, "Mary", "Smith", "2:30 PM", "check_in", true),
                           booking(8, "Thomas Alexander", "Worthington-Smythe", "",
                                   "return_to_queue", true)});
                  return withPrompt(StaffPrompt(found));
              }});

VORN_GALLERY({.screen = "prompts", .state = "customer", .size = {900, 600}, .build = [](Fixture&) {
                  const BookingFoundException found(
                      {}, {booking(7, "Mary", "Smith", "2:30 PM", "check_in")});
                  return withPrompt(CustomerPrompt(found));
              }});

VORN_GALLERY({.screen = "prompts",
              .state = "cloud-refusal",
              .size = {900, 600},
              .build = [](Fixture&) {
                  // This refusal is shown from an exception and not from a BookingFoundPrompt, so
                  // withPrompt() does not fit and the navigator is made here.
                  auto* navigator = new Navigator(new QWidget);
                  showCloudRefusal(navigator, CloudUnavailableException::couldNotCheck(502));
                  return navigator;
              }});

}  // namespace vorn::gallery
