// The self check-in kiosk in each phase: idle (with and without an event name),
// the entry card (and with the cloud offline notice), looking up, rows of the
// day and of an online booking, nothing found, a refused lookup, the
// confirmation and the staff PIN sheet.

#include "gallery.h"
#include "kit/navigator.h"
#include "kit/text_field.h"
#include "recording_api.h"
#include "screens/station/station_screen.h"
#include "services/detached.h"
#include "stations/kiosk_station.h"


namespace vorn::gallery {

namespace {

// The code is derived from the id, so a guest looks the same on each run: id 1 gives K037Q, id 3
// gives K111Q, id 4 gives K148Q. As 37 and 1000 share no factor, ids below 1000 never collide.
Registration guest(qint64 id, const char* first, const char* last, const char* status)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    r.code = QStringLiteral("K%1Q").arg(id * 37 % 1000, 3, 10, QLatin1Char('0'));
    r.status = QString::fromLatin1(status);
    return r;
}

BookingMatch booking(const char* code, const char* first, const char* last)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(code);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    m.reservationDate = QStringLiteral("2025-12-15");
    m.startTime = QStringLiteral("14:30:00");
    return m;
}

// A kiosk paired with a Core whose backend answers from `api`, in its frame.
KioskStation* kioskOver(Fixture& f, const std::shared_ptr<test::RecordingApi>& api,
                        QWidget** shown, std::optional<QString> event = QStringLiteral("Santa's Grotto"))
{
    // Three of these names contain "anna", the text most entries type; Anneliese shares only
    // "Ann". The last surname is long enough to strain a row's layout.
    const QList<Registration> day = {guest(1, "Annabel", "Whitfield", "registered"),
                                     guest(2, "Anna", "Okafor", "checked_in"),
                                     guest(3, "Anneliese", "Lindqvist", "registered"),
                                     guest(4, "Anna Maria", "Van der Westhuizen-Montgomery",
                                           "elf_processed")};
    // The same list goes into the backend and, below, into the app state, so an answer from either
    // shows the same guests.
    api->registrations = day;
    api->allTime = day;
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), StationType::kiosk);
    f.state->connection().useBackend(api);
    test::editStatus(*f.state, [&](ConnectionStatus& c) {
        c.connected = true;
        c.eventName = event;
        c.cloudStatus = CloudStatus{};
    });
    test::editData(*f.state, [&](StationData& d) { d.registrations = day; });
    // The caller gets the outer widget through `shown`; the returned station is only a pointer
    // into that widget's tree and must not outlive it.
    auto* screen = new StationScreen(*f.state, *f.standalone);
    *shown = new Navigator(screen);
    return screen->findChild<KioskStation*>();
}

// Only registers an entry. `drive` runs later, when the entry is built, on a finished kiosk and
// before the event loop settles for the picture.
void kiosk(const char* state, std::function<void(Fixture&, test::RecordingApi&, KioskStation*)> drive,
           std::optional<QString> event = QStringLiteral("Santa's Grotto"))
{
    add({.screen = QStringLiteral("kiosk"),
         .state = QString::fromLatin1(state),
         .size = {1180, 820},
         .build =
             [drive, event](Fixture& f) {
                 // A new backend for each build keeps what one `drive` sets up from reaching
                 // another entry.
                 auto api = std::make_shared<test::RecordingApi>(f.platform.clock);
                 QWidget* shown = nullptr;
                 KioskStation* station = kioskOver(f, api, &shown, event);
                 drive(f, *api, station);
                 return shown;
             },
         .settle = std::chrono::milliseconds(200)});
}

void typeAndSearch(KioskStation* station, const QString& text)
{
    station->goEntry();
    station->field()->setText(text);
    // The search is not waited for here; the entry's 200 ms settle time lets its outcome reach the
    // screen.
    detach(station->search(), "a gallery search");
}

// Runs during static initialisation, so the entries are added before main; the 0 it returns only
// gives the constant a value.
const int registered = [] {
    kiosk("idle", [](Fixture&, test::RecordingApi&, KioskStation*) {});
    // The event name has to be switched off explicitly, because leaving the argument out gives the
    // default name.
    kiosk("idle-no-event", [](Fixture&, test::RecordingApi&, KioskStation*) {}, std::nullopt);
    kiosk("entry", [](Fixture&, test::RecordingApi&, KioskStation* s) {
        s->goEntry();
        s->field()->setText(QStringLiteral("anna"));
    });
    kiosk("entry-cloud-offline", [](Fixture& f, test::RecordingApi& api, KioskStation* s) {
        CloudStatus offline;
        offline.state = CloudState::offline;
        // The Core says so too: the frame's first poll asks it again.
        api.status.cloud = offline;
        test::editStatus(*f.state, [&](ConnectionStatus& c) { c.cloudStatus = offline; });
        s->goEntry();
    });
    kiosk("searching", [](Fixture&, test::RecordingApi& api, KioskStation* s) {
        // Set before typing, since the search starts inside `typeAndSearch`.
        api.holdAllTime = true;
        typeAndSearch(s, QStringLiteral("anna"));
    });
    kiosk("results", [](Fixture&, test::RecordingApi&, KioskStation* s) {
        typeAndSearch(s, QStringLiteral("anna"));
    });
    kiosk("results-booking", [](Fixture&, test::RecordingApi& api, KioskStation* s) {
        // The second booking has blank names, to show a row that has no name to display.
        api.lookupAnswers = {{.matches = {booking("MX42-7QK", "Mary Jane", "Holly"),
                                          booking("MX42-8RT", "", "")}}};
        typeAndSearch(s, QStringLiteral("holly@example.org"));
    });
    kiosk("nothing-found", [](Fixture&, test::RecordingApi&, KioskStation* s) {
        // "zq" occurs in none of the day's names or codes, and no lookup answer is set up.
        typeAndSearch(s, QStringLiteral("zq"));
    });
    kiosk("refused", [](Fixture&, test::RecordingApi& api, KioskStation* s) {
        api.lookupAnswers = {{.refusal = CloudUnavailableException(
                                  QStringLiteral("cloud_offline"), QStringLiteral("Offline."))}};
        typeAndSearch(s, QStringLiteral("holly"));
    });
    kiosk("confirm", [](Fixture&, test::RecordingApi&, KioskStation* s) {
        // Shown directly, with no search or check-in behind it, so the name need not be one of the
        // day's guests.
        s->showConfirm(QStringLiteral("Mary Jane Holly"),
                       QStringLiteral("You're checked in — please have a seat and we'll call "
                                      "you shortly."));
    });
    kiosk("staff-pin", [](Fixture&, test::RecordingApi&, KioskStation* s) {
        // Reaches the PIN sheet through the tap handler, called seven times in a row, instead of
        // opening it directly.
        for (int i = 0; i < 7; ++i) {
            s->onExitTap();
        }
    });
    return 0;
}();

}  // namespace

}  // namespace vorn::gallery
