// The overview station with the flow board of a busy morning: a slow camera
// flagged as the bottleneck, each stage's figures and its hour of waiting.

#include "flow_line.h"
#include "gallery.h"
#include "kit/navigator.h"
#include "screens/station/station_screen.h"
#include "services/atomic_file.h"
#include "stations/overview_station.h"

namespace vorn::gallery {

namespace {

QWidget* busyMorning(Fixture& f)
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"),
                           StationType::overview);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });

    // Seventy-five minutes of a line whose camera takes longer than guests come.
    test::FlowLine line(f.platform.clock.current.addSecs(-75 * 60));
    line.arrivalEvery = 70;
    line.service = {45, 100, 40, 55, 30};
    FlowModel model;
    line.feed(model, 75 * 60);
    writeFileAtomically(OverviewStation::flowHistoryPath(*f.state), model.toJson());
    f.platform.clock.current = line.now();

    QList<Registration> day;
    const char* firsts[] = {"Ava", "Noah", "Mia", "Liam", "Zoe", "Omar", "Lena", "Theo"};
    for (const FlowSighting& s : line.run(0)) {
        Registration r;
        r.id = s.id;
        r.firstName = QString::fromLatin1(firsts[s.id % 8]);
        r.lastName = QStringLiteral("Guest %1").arg(s.id);
        r.status = s.place == FlowPlace::done ? QStringLiteral("complete")
                                              : flowStageStatus(static_cast<FlowStage>(s.place));
        day.append(r);
    }
    test::editData(*f.state, [&](StationData& d) {
        d.registrations = day;
        OverviewStats stats;
        stats.totalCheckedIn = 14;
        stats.totalInProgress = 6;
        stats.totalComplete = 41;
        d.overview = stats;
    });
    return new Navigator(new StationScreen(*f.state, *f.standalone));
}

}  // namespace

VORN_GALLERY(
    {.screen = "station-overview", .state = "flow", .size = {1180, 1500}, .build = busyMorning});

}  // namespace vorn::gallery
