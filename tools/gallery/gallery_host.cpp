// The check-in desk in its frame: an empty day, a busy day in two columns and in
// one, and a search that finds earlier visits.

#include "gallery.h"
#include "kit/navigator.h"
#include "kit/text_field.h"
#include "screens/station/station_screen.h"
#include "stations/host_station.h"

namespace vorn::gallery {

namespace {

Registration guest(qint64 id, const char* first, const char* last, const char* status,
                   qint64 sortOrder = 0)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    // The code follows from the id, padded to three digits: id 1 gives K037Q, and id 11 gives 407
    // and so K407Q. As 37 and 1000 share no factor, ids below 1000 do not collide.
    r.code = QStringLiteral("K%1Q").arg(id * 37 % 1000, 3, 10, QLatin1Char('0'));
    r.status = QString::fromLatin1(status);
    r.sortOrder = sortOrder;
    // The id also sets the minute, so customers with ids up to 59 were created in id order: id 7
    // at 09:07. Ids from 60 on wrap round to the start of the hour.
    r.createdAt = QStringLiteral("2026-12-16T09:%1:00").arg(id % 60, 2, 10, QLatin1Char('0'));
    return r;
}

StationMarkerPayload marker(const char* type, const char* fill, const char* border,
                            const char* package)
{
    StationMarkerPayload m;
    m.bookingType = QString::fromLatin1(type);
    m.fill = QString::fromLatin1(fill);
    m.border = QString::fromLatin1(border);
    m.packageName = QString::fromUtf8(package);
    return m;
}

// One customer list that covers the variants a card can have. sortOrder counts 1 to 3 among those
// checked in or elf_processed and starts again at 1 for the registered ones; the last five, one
// for each further status, keep 0.
QList<Registration> busyDay()
{
    QList<Registration> day;
    Registration vip = guest(1, "Eleanor", "Whitfield", "checked_in", 1);
    vip.reservationTime = QStringLiteral("2026-12-16T09:30:00");
    vip.groupSize = 4;
    vip.stationMarker = marker("vip", "#F5D76E", "#D9A621", "Gold Memories");
    vip.bookingTable = QStringLiteral("12 A");
    vip.promoCode = QStringLiteral("SNOW10");
    day.append(vip);
    Registration elf = guest(2, "Marcus", "Okafor", "elf_processed", 2);
    day.append(elf);
    Registration corporate = guest(3, "Priya", "Raman", "checked_in", 3);
    corporate.reservationTime = QStringLiteral("2026-12-16T09:45:00");
    corporate.stationMarker = marker("corporate", "#9CC3E6", "#3A6F9C", "Team Photo");
    // Works through -> only because the marker was assigned on the line before.
    corporate.stationMarker->typeLabel = QStringLiteral("Northwind");
    corporate.addedPackages = {AddedPackage{QStringLiteral("Digital Album"), QStringLiteral("20 photos")}};
    day.append(corporate);

    Registration late = guest(4, "Sofia", "Lindqvist", "registered", 1);
    late.reservationTime = QStringLiteral("2026-12-16T09:15:00");
    late.isLate = true;
    late.isRetake = true;
    day.append(late);
    Registration test = guest(5, "Testy", "McTest", "registered", 2);
    test.code = QStringLiteral("__TEST__");
    day.append(test);
    Registration longName =
        guest(6, "Maximiliana-Josephine", "Van der Westhuizen-Montgomery", "registered", 3);
    longName.groupSize = 7;
    day.append(longName);

    day.append(guest(7, "Hana", "Sato", "photographed"));
    day.append(guest(8, "Lucas", "Moreau", "previewing"));
    day.append(guest(9, "Amara", "Nwosu", "checkout"));
    day.append(guest(10, "Jonas", "Berg", "complete"));
    day.append(guest(11, "Ines", "Duarte", "cancelled"));
    return day;
}

// One slot holding both kinds of reservation: one known by its confirmation code, and a local one
// with a status and a local id. That id, 44, belongs to no customer of busyDay().
ScheduleData soonSchedule()
{
    SlotReservation cloud;
    cloud.confirmationCode = QStringLiteral("MRD-4411");
    cloud.customerFirstName = QStringLiteral("Chloe");
    cloud.customerLastName = QStringLiteral("Martin");
    cloud.partySize = 3;
    SlotReservation local;
    local.isLocal = true;
    local.status = QStringLiteral("registered");
    local.localId = 44;
    local.customerFirstName = QStringLiteral("Oskar");
    local.customerLastName = QStringLiteral("Nilsen");
    TimeSlot slot;
    slot.slotId = 1;
    slot.startTime = QStringLiteral("10:15");
    slot.reservations = {cloud, local};
    ScheduleData schedule;
    schedule.hasSchedule = true;
    schedule.timeSlots = {slot};
    return schedule;
}

QWidget* desk(Fixture& f, bool busy)
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), StationType::host);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });
    test::editData(*f.state, [&](StationData& d) {
        OverviewStats stats;
        if (busy) {
            d.registrations = busyDay();
            d.schedule = soonSchedule();
            // The totals are written by hand to agree with busyDay(): 11 customers in all, 3 of
            // them checked in when the elf_processed one is counted, and 1 complete. Adding a
            // customer there means adjusting them here.
            stats.totalRegistered = 11;
            stats.totalCheckedIn = 3;
            stats.totalComplete = 1;
            d.config.stationColorCodingEnabled = true;
            d.config.showPromoCoinBadge = true;
            d.config.showBookedItemsOnCards = true;
            d.config.editButtonEnabled = true;
            d.config.testButton = true;
            d.config.earlyArrivalEnabled = true;
        }
        // Assigned for the empty day as well, so that desk has an overview with default figures
        // and not a missing one.
        d.overview = stats;
    });
    return new Navigator(new StationScreen(*f.state, *f.standalone));
}

// A lambda called on the spot, so that initialising this constant registers the entries through
// add() without the macro. The value 0 has no meaning of its own.
const int registered = [] {
    add({.screen = QStringLiteral("station-host"),
         .state = QStringLiteral("empty"),
         .build = [](Fixture& f) { return desk(f, false); }});
    add({.screen = QStringLiteral("station-host"),
         .state = QStringLiteral("busy"),
         .size = {1180, 1000},
         .build = [](Fixture& f) { return desk(f, true); }});
    add({.screen = QStringLiteral("station-host"),
         .state = QStringLiteral("busy-narrow"),
         .size = {640, 1400},
         .build = [](Fixture& f) { return desk(f, true); }});
    add({.screen = QStringLiteral("station-host"),
         .state = QStringLiteral("search"),
         .size = {1024, 820},
         .build = [](Fixture& f) {
             QWidget* root = desk(f, true);
             test::editData(*f.state, [](StationData& d) {
                 // Ids 70 and 71 lie outside the 1 to 11 of busyDay(), so earlier visits are not
                 // taken for today's customers. guest() would date them to the current day, hence
                 // the createdAt set by hand.
                 Registration earlier = guest(70, "Eleanor", "Whitfield", "complete");
                 earlier.createdAt = QStringLiteral("2025-12-13T11:20:00");
                 Registration other = guest(71, "Eleni", "Papadopoulos", "complete");
                 other.createdAt = QStringLiteral("2025-12-07T15:05:00");
                 d.allTimeList = QList<Registration>{earlier, other};
             });
             if (auto* host = root->findChild<HostStation*>()) {
                 // Typed last, when the earlier visits are already in the state. Ignoring case,
                 // "ele" begins Eleanor, who is in both lists, and Eleni, who is only among the
                 // earlier visits.
                 host->searchField()->setText(QStringLiteral("ele"));
             }
             return root;
         }});
    return 0;
}();

}  // namespace

}  // namespace vorn::gallery
