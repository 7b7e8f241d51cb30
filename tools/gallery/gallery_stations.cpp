// The station screen frame in its connection situations, the queue stations,
// Santa display and overview empty and busy, and the customer detail page.

#include "gallery.h"
#include "kit/navigator.h"
#include "recording_api.h"
#include "run_task.h"
#include "screens/station/station_screen.h"
#include "widgets/customer_detail_sheet.h"

namespace vorn::gallery {

namespace {

// Fills the fixture with invented guests and a connection situation, then builds the station
// screen or a customer page over it. connectedStation() sets up the device and, if busy, the
// queue, the day's list and the figures; builders edit the status after that and construct the
// screen last. Six stations are registered in pairs, empty and busy, by station(), the rest by
// macro. Guests start from this function, which derives the code from the id: 1 gives K037Q, and
// 101 gives 3737 % 1000, so K737Q. An omitted `active` leaves isQueueActive without a value.
Registration guest(qint64 id, const char* first, const char* last, const char* status,
                   std::optional<bool> active = std::nullopt)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    r.code = QStringLiteral("K%1Q").arg(id * 37 % 1000, 3, 10, QLatin1Char('0'));
    r.status = QString::fromLatin1(status);
    r.isQueueActive = active;
    return r;
}

// Sets the type and colours only. Callers add a package name or type label afterwards, and the
// border may be an empty string.
StationMarkerPayload marker(const char* type, const char* fill, const char* border)
{
    StationMarkerPayload m;
    m.bookingType = QString::fromLatin1(type);
    m.fill = QString::fromLatin1(fill);
    m.border = QString::fromLatin1(border);
    return m;
}

// A queue with one of each kind of card: booked and walk-in, VIP, corporate,
// retake, test customer, a long name, groups and packages.
QList<Registration> busyQueue(const char* status)
{
    // Every guest gets the same status, so one list can serve stations that work on different
    // stages. The VIP has to stay first, since the customer page takes first() for its guest.
    QList<Registration> queue;
    Registration vip = guest(1, "Eleanor", "Whitfield", status, false);
    vip.reservationTime = QStringLiteral("2025-12-15T14:00:00");
    vip.groupSize = 4;
    vip.stationMarker = marker("vip", "#F5D76E", "#D9A621");
    // The marker is reached through ->, so it must have been assigned on the line before.
    vip.stationMarker->packageName = QStringLiteral("Gold Memories");
    // Two children in one string, separated by a semicolon.
    vip.childName = QStringLiteral("Ivy; Theo");
    queue.append(vip);

    // No reservation time and no `active` argument, so this guest's isQueueActive is neither true
    // nor false.
    Registration walkIn = guest(2, "Marcus", "Okafor", status);
    queue.append(walkIn);

    Registration corporate = guest(3, "Priya", "Raman", status, true);
    corporate.reservationTime = QStringLiteral("2025-12-15T14:15:00");
    corporate.stationMarker = marker("corporate", "#9CC3E6", "#3A6F9C");
    corporate.stationMarker->typeLabel = QStringLiteral("Northwind");
    queue.append(corporate);

    Registration retake = guest(4, "Sofia", "Lindqvist", status, false);
    retake.isRetake = true;
    retake.groupSize = 2;
    queue.append(retake);

    Registration test = guest(5, "Test", "Customer", status, false);
    // Replaces the K185Q that guest() derived from id 5.
    test.code = QStringLiteral("__TEST__");
    queue.append(test);

    Registration longName =
        guest(6, "Maximiliana-Josephine", "Van der Westhuizen-Montgomery", status, true);
    // Half past midnight, which a 12-hour clock writes as 12:30 and not 0:30.
    longName.reservationTime = QStringLiteral("2025-12-15T00:30:00");
    longName.groupSize = 7;
    longName.stationMarker = marker("standard", "#8FD694", "");
    longName.stationMarker->packageName = QStringLiteral("Family Deluxe with Digital Downloads");
    queue.append(longName);

    // Adds eight plain guests, ids 7 to 14, to the six above, which makes 14 in all. Even ids are
    // active and odd ones are not. The temporary QByteArray lives until the call ends, and guest()
    // has copied the text by then.
    for (qint64 id = 7; id <= 14; ++id) {
        queue.append(guest(id, "Guest", QByteArray::number(id).constData(), status, id % 2 == 0));
    }
    return queue;
}

// Four rounds of eight stages, less the cancelled guest in the last two rounds, give 30 guests;
// the one added at the end makes 31. Their ids run from 101 to 131, clear of the queue's 1 to 14.
QList<Registration> busyDay()
{
    QList<Registration> day;
    const char* stages[] = {"registered", "checked_in", "elf_processed", "photographed",
                            "previewing", "checkout",   "complete",      "cancelled"};
    qint64 id = 100;
    for (int round = 0; round < 4; ++round) {
        for (const char* stage : stages) {
            // Skipping before ++id keeps the ids free of gaps. The QByteArray makes this a
            // comparison of text and not of pointers.
            if (round > 1 && QByteArray(stage) == "cancelled") {
                continue;
            }
            ++id;
            day.append(guest(id, "Ada", QByteArray::number(id).constData(), stage));
        }
    }
    day.append(guest(++id, "Benedikt", "Aurelius-Kowalczyk", "complete"));
    return day;
}

// Setup comes first, then the connection, then the data. When not busy, the data stays as setup
// left it, and `status` has no effect.
void connectedStation(Fixture& f, StationType type, bool busy, const char* status = "checked_in")
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), type);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });
    if (busy) {
        test::editData(*f.state, [&](StationData& d) {
            d.queue = busyQueue(status);
            d.registrations = busyDay();
            // These figures are typed in and not counted from the lists, so a change to
            // busyQueue() or busyDay() does not alter them.
            OverviewStats stats;
            stats.totalWaiting = 4;
            stats.totalInProgress = 12;
            stats.totalComplete = 9;
            d.overview = stats;
            d.entitlementConfig.enabled = true;
        });
    }
}

// A station in its frame.
QWidget* framedStation(Fixture& f, StationType type, bool busy, const char* status = "checked_in")
{
    // The state is filled before the screen is constructed from it.
    connectedStation(f, type, busy, status);
    return new Navigator(new StationScreen(*f.state, *f.standalone));
}

void station(const char* name, StationType type, const char* status)
{
    for (const bool busy : {false, true}) {
        // The build function runs long after this loop has ended, so it captures by value.
        // `status` is copied as a pointer, which means callers must pass text that lives as long
        // as the program, such as a literal.
        add({.screen = QString::fromLatin1(name),
             .state = busy ? QStringLiteral("busy") : QStringLiteral("empty"),
             .build = [type, busy, status](Fixture& f) {
                 return framedStation(f, type, busy, status);
             }});
    }
}

// Initialising this constant runs the lambda before main() starts, so the entries are registered
// by the time main() walks them. The status is the one that each guest in the busy queue carries.
const int registered = [] {
    station("station-elf", StationType::elf, "checked_in");
    station("station-camera", StationType::camera, "checked_in");
    station("station-preview", StationType::preview, "previewing");
    station("station-checkout", StationType::checkout, "checkout");
    station("station-santa", StationType::santa, "photographed");
    station("station-overview", StationType::overview, "checked_in");
    return 0;
}();

}  // namespace

VORN_GALLERY({.screen = "station-frame",
              .state = "connected",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::camera, true);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

// A "Start" that did not go through: the Core could not be reached.
VORN_GALLERY({.screen = "station-frame",
              .state = "move-failed",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::camera, true);
                  // The recording backend is put in for this one move and has its answer emptied,
                  // so the move gets none. It is taken out again before the screen is built.
                  auto backend = std::make_shared<test::RecordingApi>(f.platform.clock);
                  backend->moveAnswer.reset();
                  f.state->connection().useBackend(backend);
                  // first() needs a queue that is not empty, hence the busy station above. The
                  // guest moved is the VIP with id 1.
                  test::runTask(f.state->move(StageMove::start, f.state->queue().first().id));
                  f.state->connection().useBackend(nullptr);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-frame",
              .state = "offline-with-data",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::preview, true, "previewing");
                  // The data was put in while connected, and this edit touches the status only, so
                  // the queue and the day's list stay behind the lost connection.
                  test::editStatus(*f.state, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.errorText = QStringLiteral("Connection lost");
                  });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-frame",
              .state = "disconnected",
              .build = [](Fixture& f) {
                  // Not busy, so unlike offline-with-data there is no guest list to fall back on.
                  connectedStation(f, StationType::camera, false);
                  test::editStatus(*f.state, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.errorText = QStringLiteral("Cannot reach server");
                      c.watchdogReachable = true;
                  });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-frame",
              .state = "relaunching",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::checkout, false);
                  test::editStatus(*f.state, [](ConnectionStatus& c) {
                      c.connected = false;
                      c.errorText = QStringLiteral("Cannot reach server");
                      c.watchdogReachable = true;
                      // This flag and the station type are what differ from the disconnected
                      // entry.
                      c.relaunching = true;
                  });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              },
              .settle = std::chrono::milliseconds(200)});

VORN_GALLERY({.screen = "station-frame",
              .state = "kiosk",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::kiosk, false);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-frame",
              .state = "unavailable",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::host, false);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-frame",
              .state = "narrow",
              .size = {700, 800},
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::camera, true);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "customer-detail",
              .state = "full",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::preview, true, "previewing");
                  // A second call builds the same VIP afresh. The details added below belong to
                  // this copy and do not reach the queue in the state.
                  Registration r = busyQueue("previewing").first();
                  r.email = QStringLiteral("eleanor.whitfield@example.com");
                  r.phone = QStringLiteral("(555) 010-2233");
                  r.bookingTable = QStringLiteral("12  A");
                  r.amountPrepaid = 25;
                  r.promoCode = QStringLiteral("JOY10");
                  r.postalCode = QStringLiteral("94110");
                  r.notes = QStringLiteral("Grandma joins at 2:30; wants one photo with the dog.");
                  // An empty widget serves as the bottom page, so the sheet is a pushed page with
                  // something beneath it.
                  auto* navigator = new Navigator(new QWidget);
                  // Each action has a label and a colour, and its last member is left empty.
                  navigator->push(new CustomerDetailSheet(
                      r,
                      {{QObject::tr("Send to Checkout"), QColor(0x34, 0xC7, 0x59), {}},
                       {QObject::tr("Retake"), QColor(0x58, 0x56, 0xD6), {}}}));
                  return navigator;
              }});

VORN_GALLERY({.screen = "customer-detail",
              .state = "bare",
              .build = [](Fixture& f) {
                  connectedStation(f, StationType::camera, false);
                  Registration r = guest(9, "Test", "Customer", "checked_in");
                  // Replaces the K333Q derived from id 9. With no contact details, booking or
                  // actions, the page has only the name, code and status to show.
                  r.code = QStringLiteral("__TEST__");
                  auto* navigator = new Navigator(new QWidget);
                  navigator->push(new CustomerDetailSheet(r, {}));
                  return navigator;
              }});

}  // namespace vorn::gallery
