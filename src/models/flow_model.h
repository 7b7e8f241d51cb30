#pragma once

#include "models/registration.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace vorn {

// The stages a guest waits through between check-in and the end of the visit, in
// visit order. Each is one status of the registration; the guest stands in it from
// the poll that first shows the status until the poll that shows another.
enum class FlowStage { checkedIn, elfDone, camera, preview, checkout };
inline constexpr int flowStageCount = 5;

// Where a registration stands for the flow: before it (registered, not arrived),
// in one of the stages, through it (complete), or out of it (cancelled, no-show, a
// status the app does not know).
enum class FlowPlace : qint8 {
    before = -1,
    checkedIn = 0,
    elfDone,
    camera,
    preview,
    checkout,
    done,
    out,
};

FlowPlace flowPlaceOf(const QString& status);
// The status a stage stands for ("checked_in", …).
QString flowStageStatus(FlowStage stage);

// One registration as one poll saw it.
struct FlowSighting {
    qint64 id = 0;
    FlowPlace place = FlowPlace::out;
};

// One guest's time in one stage, ended by moving on.
struct FlowVisit {
    qint64 enteredMs = 0;  // since the epoch
    qint64 leftMs = 0;
    qint64 busyMs = 0;       // the stage's work on this guest (see serviceSeconds)
    bool entrySeen = false;  // false: first seen in the stage, arrival unknown
};

// What the board shows of one stage.
struct FlowStageFigures {
    FlowStage stage = FlowStage::checkedIn;
    int waiting = 0;         // in the stage at the last poll
    int servedRecently = 0;  // moved on to a later stage in the last 30 minutes
    // Median time in the stage of the last 10 guests who moved on (of those whose
    // arrival in it was seen); none before five have.
    std::optional<qint64> medianSeconds;
    // What one guest costs the stage: its busy time per guest moved on, over the
    // last 10 (a stage stuck longer than that counts the time it has been stuck).
    std::optional<qint64> serviceSeconds;
    // Time until the stage starts on a guest entering now: the guests in it times
    // the service time. None ("not enough data yet") until five guests moved on.
    std::optional<qint64> waitSeconds;
    bool growing = false;  // more in it now than 15 minutes ago
    // Guests in the stage, one value per minute of the last hour, oldest first; -1
    // for a minute the station saw nothing.
    QList<int> lastHour;

    bool enoughData() const { return waitSeconds.has_value(); }
    bool operator==(const FlowStageFigures&) const = default;
};

struct FlowFigures {
    std::array<FlowStageFigures, flowStageCount> stages;
    // The stage holding the line up: the longest estimated wait, its queue grew over
    // the last 15 minutes and holds at least two guests, and no stage without
    // estimates yet has a longer one.
    std::optional<FlowStage> bottleneck;
    // Arrive now → see Santa: the estimated waits of the stages before the camera.
    // None while a stage with guests in it has not enough data.
    std::optional<qint64> toSantaSeconds;
    bool observing = false;  // at least one poll today

    bool operator==(const FlowFigures&) const = default;
};

// The stages a guest passes before standing in front of Santa.
inline constexpr std::array<FlowStage, 2> stagesBeforeSanta{FlowStage::checkedIn,
                                                            FlowStage::elfDone};

// How the flow model counts.
struct FlowSettings {
    int minimumGuests = 5;  // guests through a stage before its estimates show
    int recentGuests = 10;  // guests the median and the service time look back on
    std::chrono::seconds servedWindow{30 * 60};
    std::chrono::seconds growthWindow{15 * 60};
    std::chrono::seconds seenGap{60};  // polls further apart time nothing between them
    int chartMinutes = 60;
    int minimumLine = 2;  // guests in a stage before it can be the bottleneck
};

// The station's own observation of the day's flow: fed each poll's registrations
// with the poll's time, it keeps when each guest entered and left each stage and
// works out the board's figures. Pure: no clock, no widgets, no files.
//
// Rules of observation:
// - A guest seen further on at the next poll left the earlier stage then and
//   entered the later one then. A stage jumped over gets no visit: the Core may
//   move a checked-in guest straight to the camera, and a visit of no length would
//   make that stage look instant.
// - A guest going back (retake, returned to the queue, check-in undone) leaves the
//   stage unserved and enters the earlier one again; cancelled and no-show guests
//   leave unserved; a restored guest enters again like a new arrival.
// - Times across a gap in the polls longer than a minute (station off, Core not
//   answering) are not known: such moves record no visit, and guests take their new
//   places with arrival times that count for nothing.
// - A poll of another day than the one held starts the new day empty.
class FlowModel {
public:
    using Settings = FlowSettings;

    FlowModel() = default;
    explicit FlowModel(Settings settings) : settings_(settings) {}

    // Takes one poll. Answers whether anything moved (the history changed).
    bool observe(const QDateTime& at, std::span<const FlowSighting> sightings);
    bool observe(const QDateTime& at, const QList<Registration>& registrations);

    // The figures as of the last poll.
    FlowFigures figures() const;

    QDate day() const { return day_; }
    std::optional<QDateTime> lastPoll() const;
    // The visits that ended by moving on, oldest first.
    const std::vector<FlowVisit>& visits(FlowStage stage) const
    {
        return visits_[static_cast<size_t>(stage)];
    }

    // The day's history as a JSON document, and back. `fromJson` answers none with
    // the reason when the text is not a history this model wrote.
    QByteArray toJson() const;
    static std::optional<FlowModel> fromJson(const QByteArray& text, QString* why = nullptr,
                                             Settings settings = {});

private:
    struct Guest {
        FlowPlace place = FlowPlace::out;
        qint64 enteredMs = 0;
        bool entrySeen = false;
    };
    struct Sample {
        qint64 minute = 0;  // minutes since the epoch
        std::array<int, flowStageCount> waiting{};
    };

    void startDay(const QDate& day);
    void leave(int stage, const Guest& guest, qint64 atMs);
    FlowStageFigures stageFigures(int stage) const;
    std::optional<int> waitingAt(int stage, qint64 minute) const;

    Settings settings_;
    QDate day_;
    qint64 lastPollMs_ = 0;
    bool polled_ = false;
    std::unordered_map<qint64, Guest> guests_;
    std::array<std::vector<FlowVisit>, flowStageCount> visits_;
    std::array<qint64, flowStageCount> lastLeftMs_{};
    std::array<int, flowStageCount> waiting_{};
    std::array<qint64, flowStageCount> oldestEnteredMs_{};
    std::deque<Sample> samples_;
};

// "about 12 min", "under a minute", "about 1 h 5 min".
QString flowWaitText(qint64 seconds);
// "Arrive now → see Santa in about 12 minutes" and its other forms.
QString toSantaText(const FlowFigures& figures);

}  // namespace vorn
