// The schedule strip on the camera station: collapsed, expanded with a slot
// selected (one service, and two services labelling every card), and the
// reservation sheet over it.

#include "gallery.h"
#include "kit/bottom_sheet.h"
#include "kit/navigator.h"
#include "screens/schedule/reservation_sheet.h"
#include "screens/schedule/schedule_strip_panel.h"
#include "stations/camera_station.h"
#include "widgets/schedule_strip.h"

namespace vorn::gallery {

namespace {

// A code and a status are both optional, and the calls in day() pass one or the other. A status is
// what makes a reservation local, so one with just a code keeps the default values of isLocal,
// status and localId.
SlotReservation reservation(const char* first, const char* last, qint64 party,
                            const char* code = nullptr, const char* status = nullptr)
{
    SlotReservation r;
    r.customerFirstName = QString::fromUtf8(first);
    r.customerLastName = QString::fromUtf8(last);
    r.partySize = party;
    if (code) {
        r.confirmationCode = QString::fromLatin1(code);
    }
    if (status) {
        r.isLocal = true;
        r.status = QString::fromLatin1(status);
        // The id is the same for each local reservation made here, so nothing in these pictures
        // can tell two of them apart by localId.
        r.localId = 40;
    }
    return r;
}

// The booked count is the number of reservations, not of people, and a cancelled or finished one
// counts too. The 10:00 slot therefore gets 4 booked of 4, although its parties add up to 2 + 3 +
// 1 + 1 = 7.
TimeSlot slot(qint64 id, qint64 service, const char* start, qint64 capacity,
              QList<SlotReservation> reservations)
{
    TimeSlot s;
    s.slotId = id;
    s.serviceId = service;
    s.startTime = QString::fromLatin1(start);
    s.capacity = capacity;
    // Counted before the next line moves the list away; after the move its size would no longer be
    // the number of reservations.
    s.bookedCount = reservations.size();
    s.reservations = std::move(reservations);
    return s;
}

// The day around 10:00 (the fixture's clock): a late guest, a full slot, a
// cancelled and a finished local reservation, free slots; pets every half hour
// when there are two services.
ScheduleData day(bool twoServices)
{
    SlotReservation late = reservation("Eleanor", "Whitfield", 4, "MRD-4411");
    // Lateness is not a parameter of reservation(), so this guest is made separately and copied
    // into the 9:45 slot below.
    late.isLate = true;
    QList<TimeSlot> daySlots = {
        slot(1, 1, "9:45", 4, {late, reservation("Marcus", "Okafor", 1, nullptr, "complete")}),
        slot(2, 1, "10:00", 4,
             {reservation("Priya", "Raman", 2, "MRD-4412"),
              reservation("Sofia", "Lindqvist", 3, nullptr, "registered"),
              reservation("Maximiliana-Josephine", "Van der Westhuizen", 1, "MRD-4413"),
              reservation("Theo", "Berg", 1, nullptr, "cancelled")}),
        slot(3, 1, "10:15", 4,
             {reservation("Hannah", "Okafor", 2, "MRD-4420"),
              reservation("Jonas", "Weber", 1, nullptr, "elf_processed")}),
        slot(4, 1, "10:30", 4, {}),
        slot(5, 1, "10:45", 4, {reservation("Ada", "Lovelace", 1, "MRD-4431")}),
        slot(6, 1, "11:00", 4, {}),
        slot(7, 1, "11:15", 4, {}),
    };
    QList<ScheduleBlock> blocks = {{.serviceId = 1, .serviceName = QStringLiteral("Santa Photos")}};
    if (twoServices) {
        blocks.append({.serviceId = 2, .serviceName = QStringLiteral("Pet Photos with Santa")});
        // Index 2 puts the pet slot right after the 10:00 photo slot and ahead of 10:15. The pet
        // slots take ids 20 and 21, clear of the 1 to 7 used by the first service.
        daySlots.insert(2, slot(20, 2, "10:00", 2,
                             {reservation("Biscuit", "Nakamura", 2, "MRD-5001"),
                              reservation("Pepper", "Osei", 1, "MRD-5002")}));
        daySlots.insert(6, slot(21, 2, "10:30", 2, {}));
    }
    return {.hasSchedule = true, .blocks = blocks, .timeSlots = daySlots};
}

// The state is filled before the station is built, so the station starts out connected and with a
// schedule. The station is returned without a parent; both callers hand it straight to a
// Navigator.
CameraStation* cameraWithSchedule(Fixture& f, bool twoServices)
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), StationType::camera);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });
    test::editData(*f.state, [&](StationData& d) {
        d.schedule = day(twoServices);
        d.config.earlyArrivalEnabled = true;
        // One guest waits in the ordinary queue, so the station has something to show besides the
        // schedule.
        Registration waiting;
        waiting.id = 1;
        waiting.firstName = QStringLiteral("Annabel");
        waiting.lastName = QStringLiteral("Whitfield");
        waiting.code = QStringLiteral("K037Q");
        waiting.status = QStringLiteral("checked_in");
        waiting.isQueueActive = false;
        d.queue = {waiting};
    });
    auto* camera = new CameraStation(*f.state);
    // Renders at once, because the callers go on to shape the strip or lay a sheet over it before
    // they return to the event loop.
    camera->schedule()->renderNow();
    return camera;
}

// Registers one picture of the strip. The build function captures its values by copy, since the
// parameters are gone once this function returns, and it applies the shape before the station goes
// into its navigator.
void strip(const char* state, bool twoServices, std::function<void(ScheduleStrip*)> shape)
{
    add({.screen = QStringLiteral("schedule-strip"),
         .state = QString::fromLatin1(state),
         .size = {1024, 600},
         .build = [twoServices, shape](Fixture& f) -> QWidget* {
             CameraStation* camera = cameraWithSchedule(f, twoServices);
             shape(camera->schedule()->strip());
             return new Navigator(camera);
         }});
}

// The lambda runs while the program's static objects are initialised, which is how these entries
// get registered without a call from elsewhere. The 0 is there just to give the constant a value.
const int registered = [] {
    strip("collapsed", false, [](ScheduleStrip* s) { s->setExpanded(false); });
    // The empty shape leaves the strip as renderNow() made it, for comparison with the shaped
    // ones.
    strip("one-service", false, [](ScheduleStrip*) {});
    strip("selected", false, [](ScheduleStrip* s) { s->selectSlot(2); });
    strip("two-services", true, [](ScheduleStrip* s) { s->selectSlot(3); });
    strip("show-past", true, [](ScheduleStrip* s) { s->setShowPast(true); });
    return 0;
}();

}  // namespace

// The station has to be built first, as cameraWithSchedule() also fills the state that the sheet
// is given. The sheet is then presented over the navigator, and the entry asks for 200 ms to
// settle.
VORN_GALLERY({.screen = "reservation-sheet",
              .state = "open",
              .size = {1024, 768},
              .build = [](Fixture& f) -> QWidget* {
                  auto* navigator = new Navigator(cameraWithSchedule(f, false));
                  BottomSheet::present(navigator, new ScheduleReservationSheet(*f.state));
                  return navigator;
              },
              .settle = std::chrono::milliseconds(200)});

}  // namespace vorn::gallery
