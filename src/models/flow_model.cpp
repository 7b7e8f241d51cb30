/*
 * Turns the polls of a day into per-stage queue figures. Each poll passes through observe, which
 * compares every sighting with the place held in guests_, records a visit through leave when a
 * guest moves on, and recounts the queues. figures then derives everything from that stored state
 * and the time of the last poll, never from a clock. toJson and fromJson carry the same state
 * through a JSON text, except the settings, which the caller supplies again. The text functions at
 * the end only word finished figures.
 */
#include "models/flow_model.h"

#include "json/json_readers.h"

#include <QObject>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

constexpr qint64 msPerMinute = 60'000;
constexpr int formatVersion = 1;

// The position in this list is the numeric value of both FlowStage and FlowPlace, so the order
// must match the enums: "photographed" at index 2 is the camera stage.
const char* const stageStatuses[flowStageCount] = {"checked_in", "elf_processed", "photographed",
                                                   "previewing", "checkout"};

// Relies on the stages being numbered without holes between before (-1) and done (5). Check this
// before using indexOf as an array index.
bool inStage(FlowPlace place)
{
    return place >= FlowPlace::checkedIn && place <= FlowPlace::checkout;
}

int indexOf(FlowPlace place)
{
    return static_cast<int>(place);
}

// Rounds half up for times that are not negative: 1499 ms gives 1 s, 1500 ms gives 2 s.
qint64 secondsOf(qint64 ms)
{
    return (ms + 500) / 1000;
}

}  // namespace

FlowPlace flowPlaceOf(const QString& status)
{
    for (int i = 0; i < flowStageCount; ++i) {
        if (status == QLatin1String(stageStatuses[i])) {
            return static_cast<FlowPlace>(i);
        }
    }
    if (status == u"registered") {
        return FlowPlace::before;
    }
    if (status == u"complete") {
        return FlowPlace::done;
    }
    return FlowPlace::out;
}

QString flowStageStatus(FlowStage stage)
{
    return QLatin1String(stageStatuses[static_cast<int>(stage)]);
}

std::optional<QDateTime> FlowModel::lastPoll() const
{
    if (!polled_) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(lastPollMs_);
}

// Clearing polled_ matters as much as clearing the lists: it makes the first poll of the day count
// as one after a gap, so guests already standing in a stage get no seen arrival.
void FlowModel::startDay(const QDate& day)
{
    day_ = day;
    polled_ = false;
    lastPollMs_ = 0;
    guests_.clear();
    for (auto& list : visits_) {
        list.clear();
    }
    lastLeftMs_.fill(0);
    waiting_.fill(0);
    oldestEnteredMs_.fill(0);
    samples_.clear();
}

// Example: guests arrive at 0 s and 60 s and are let go at 300 s and 420 s. Their busy times are
// 300 s and 120 s, though the second stood there for 360 s. Had both left at 300 s, the second
// would get 0 s, and the average would still come out at 150 s each.
void FlowModel::leave(int stage, const Guest& guest, qint64 atMs)
{
    // The stage worked on this guest from their arrival or from when it let the one
    // before go, whichever came later: the minutes it stood empty are not its work,
    // and guests let go at one poll share the time since the last one.
    const qint64 from = std::max(guest.enteredMs, lastLeftMs_[static_cast<size_t>(stage)]);
    visits_[static_cast<size_t>(stage)].push_back(
        {guest.enteredMs, atMs, std::max<qint64>(0, atMs - from), guest.entrySeen});
    lastLeftMs_[static_cast<size_t>(stage)] = atMs;
}

bool FlowModel::observe(const QDateTime& at, const QList<Registration>& registrations)
{
    std::vector<FlowSighting> sightings;
    sightings.reserve(static_cast<size_t>(registrations.size()));
    for (const Registration& r : registrations) {
        sightings.push_back({r.id, flowPlaceOf(r.status)});
    }
    return observe(at, sightings);
}

bool FlowModel::observe(const QDateTime& at, std::span<const FlowSighting> sightings)
{
    // The day is the local calendar day, while all times are kept as milliseconds since the epoch.
    const QDate day = at.toLocalTime().date();
    if (day != day_) {
        startDay(day);
    }
    const qint64 nowMs = at.toMSecsSinceEpoch();
    if (polled_ && nowMs < lastPollMs_) {
        // A poll that answers after a later one says nothing newer.
        return false;
    }
    // Times are known only between polls close enough together.
    const bool continuous =
        polled_ && nowMs - lastPollMs_ <= std::chrono::milliseconds(settings_.seenGap).count();
    bool moved = false;
    // The counts are rebuilt from this poll's sightings alone. A guest missing from the poll is
    // not counted, but keeps the last place in guests_, and a later sighting is compared with
    // that.
    waiting_.fill(0);
    // The largest value lets the first guest of a stage win the minimum below. An empty stage
    // keeps it, so it means something only while waiting_ is above zero.
    oldestEnteredMs_.fill(std::numeric_limits<qint64>::max());
    if (guests_.empty()) {
        guests_.reserve(sightings.size());
    }
    for (const FlowSighting& s : sightings) {
        auto [it, isNew] = guests_.try_emplace(s.id);
        Guest& guest = it->second;
        if (isNew) {
            // Someone the station has not seen before: new since the last poll, unless
            // this is the first poll (or the first after a gap).
            guest = {s.place, nowMs, continuous};
            // A newcomer who is only registered, or already through, changes no queue and does not
            // count as movement.
            moved = moved || inStage(s.place);
        } else if (guest.place != s.place) {
            // The number of out is higher than that of any stage, so it has to be excluded by name
            // or a cancelled guest would count as served. done is higher too, and rightly so:
            // going from checkout to done ends a checkout visit.
            if (inStage(guest.place) && continuous && s.place != FlowPlace::out &&
                indexOf(s.place) > indexOf(guest.place)) {
                // Must run before the guest is overwritten below, because the visit takes its
                // arrival time from the old entry.
                leave(indexOf(guest.place), guest, nowMs);
            }
            guest = {s.place, nowMs, continuous};
            moved = true;
        }
        // Guests who stayed where they were come through here as well, with the arrival time of
        // their first sighting in the stage.
        if (inStage(guest.place)) {
            const auto stage = static_cast<size_t>(indexOf(guest.place));
            ++waiting_[stage];
            oldestEnteredMs_[stage] = std::min(oldestEnteredMs_[stage], guest.enteredMs);
        }
    }
    lastPollMs_ = nowMs;
    polled_ = true;

    // One sample per minute, and the last poll in a minute wins: polls at 10:05:10 and 10:05:40
    // leave only the second count. This keeps the minutes strictly ascending, which waitingAt and
    // the chart rely on.
    const qint64 minute = nowMs / msPerMinute;
    if (!samples_.empty() && samples_.back().minute == minute) {
        samples_.back().waiting = waiting_;
    } else {
        samples_.push_back({minute, waiting_});
    }
    // The extra minute keeps the sample exactly one growth window back. With the defaults this is
    // max(60, 16) = 60, so at minute 1000 everything up to 940 goes and 941, the chart's first
    // minute, stays.
    const qint64 keep = std::max<qint64>(
        settings_.chartMinutes,
        std::chrono::duration_cast<std::chrono::minutes>(settings_.growthWindow).count() + 1);
    while (samples_.size() > 1 && samples_.front().minute <= minute - keep) {
        samples_.pop_front();
    }
    return moved;
}

// Gives the count of the newest sample at or before the minute, so a minute without a poll takes
// the one before it. With samples at 100 and 104, minute 103 answers from 100 and minute 99
// answers none.
std::optional<int> FlowModel::waitingAt(int stage, qint64 minute) const
{
    std::optional<int> found;
    for (const Sample& s : samples_) {
        if (s.minute > minute) {
            break;
        }
        found = s.waiting[static_cast<size_t>(stage)];
    }
    return found;
}

FlowStageFigures FlowModel::stageFigures(int stage) const
{
    const auto index = static_cast<size_t>(stage);
    const std::vector<FlowVisit>& visits = visits_[index];
    FlowStageFigures f;
    f.stage = static_cast<FlowStage>(stage);
    f.waiting = waiting_[index];

    const qint64 servedSince =
        lastPollMs_ - std::chrono::milliseconds(settings_.servedWindow).count();
    // Visits are appended in the order guests left, so the walk from the newest can stop at the
    // first one that is too old.
    for (auto v = visits.rbegin(); v != visits.rend() && v->leftMs >= servedSince; ++v) {
        ++f.servedRecently;
    }

    const qint64 minute = lastPollMs_ / msPerMinute;
    f.lastHour.reserve(settings_.chartMinutes);
    auto sample = samples_.cbegin();
    // Both the minutes and the samples ascend, so one pass pairs them. The list gets chartMinutes
    // values, the last for the minute of the last poll.
    for (qint64 m = minute - settings_.chartMinutes + 1; m <= minute; ++m) {
        while (sample != samples_.cend() && sample->minute < m) {
            ++sample;
        }
        f.lastHour.append(sample != samples_.cend() && sample->minute == m ? sample->waiting[index]
                                                                           : -1);
    }
    const auto growthMinutes =
        std::chrono::duration_cast<std::chrono::minutes>(settings_.growthWindow).count();
    const std::optional<int> before = waitingAt(stage, minute - growthMinutes);
    // Stays false while no sample reaches back a whole growth window, such as in the first minutes
    // of a day.
    f.growing = before && f.waiting > *before;

    // The figures set so far stand without estimates. Past this point there are visits to average,
    // so counted is above zero below as long as minimumGuests and recentGuests are at least 1.
    if (static_cast<int>(visits.size()) < settings_.minimumGuests) {
        return f;
    }
    std::vector<qint64> times;
    qint64 busy = 0;
    int counted = 0;
    // Every recent visit adds to the busy time, but only those with a seen arrival have a known
    // length for the median.
    for (auto v = visits.rbegin(); v != visits.rend() && counted < settings_.recentGuests;
         ++v, ++counted) {
        busy += v->busyMs;
        if (v->entrySeen) {
            times.push_back(v->leftMs - v->enteredMs);
        }
    }
    // The median has its own threshold: with ten recent visits of which four have a seen arrival,
    // the wait is estimated but no median is given. For an even number the two middle values are
    // averaged.
    if (static_cast<int>(times.size()) >= settings_.minimumGuests) {
        std::sort(times.begin(), times.end());
        const size_t mid = times.size() / 2;
        const qint64 median =
            times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
        f.medianSeconds = secondsOf(median);
    }
    qint64 serviceMs = busy / counted;
    // Example: with a mean of 120 s, a last departure 300 s ago and the oldest guest there for 500
    // s, the service time becomes 300 s. Taking the later of the two moments leaves out time the
    // stage stood empty.
    if (f.waiting > 0) {
        // A stage that has let nobody go for longer than its usual time is stuck:
        // the time it has been stuck is the least the next guest costs it.
        const qint64 stuckMs = lastPollMs_ - std::max(lastLeftMs_[index], oldestEnteredMs_[index]);
        serviceMs = std::max(serviceMs, stuckMs);
    }
    f.serviceSeconds = secondsOf(serviceMs);
    // Multiplied before rounding, so the error does not grow with the queue: three guests at
    // 90,400 ms give 271 s, not 270 s.
    f.waitSeconds = secondsOf(serviceMs * f.waiting);
    return f;
}

FlowFigures FlowModel::figures() const
{
    FlowFigures figures;
    figures.observing = polled_;
    for (int i = 0; i < flowStageCount; ++i) {
        figures.stages[static_cast<size_t>(i)] = stageFigures(i);
    }
    // Points into figures.stages, which stays in place until the return. On equal waits the
    // earlier stage is kept. Only this one stage can become the bottleneck; if it fails the test
    // below, the next longest is not tried.
    const FlowStageFigures* longest = nullptr;
    int unmeasured = 0;  // the longest line of a stage without estimates yet
    for (const FlowStageFigures& f : figures.stages) {
        if (!f.waitSeconds) {
            unmeasured = std::max(unmeasured, f.waiting);
        } else if (*f.waitSeconds > 0 && (!longest || *f.waitSeconds > *longest->waitSeconds)) {
            longest = &f;
        }
    }
    // One guest being served is no line; and a longer line the figures cannot
    // weigh yet is no place to send help away from.
    if (longest && longest->growing && longest->waiting >= settings_.minimumLine &&
        longest->waiting >= unmeasured) {
        figures.bottleneck = longest->stage;
    }
    qint64 toSanta = 0;
    bool known = polled_;
    for (FlowStage stage : stagesBeforeSanta) {
        const FlowStageFigures& f = figures.stages[static_cast<size_t>(stage)];
        // An empty stage costs nothing even without estimates, so an unmeasured stage blocks the
        // sum only when someone is waiting in it.
        if (f.waiting == 0) {
            continue;
        }
        if (!f.waitSeconds) {
            known = false;
            break;
        }
        toSanta += *f.waitSeconds;
    }
    if (known) {
        figures.toSantaSeconds = toSanta;
    }
    return figures;
}

// --- On disk ---------------------------------------------------------------------------

QByteArray FlowModel::toJson() const
{
    Json root = Json::object();
    root["version"] = formatVersion;
    root["day"] = json::toStd(day_.toString(Qt::ISODate));
    root["polled"] = polled_;
    root["last_poll"] = lastPollMs_;
    Json guests = Json::array();
    // The map has no fixed order, so equal histories may list their guests differently.
    for (const auto& [id, g] : guests_) {
        // Rows are bare lists to keep the text short, so fromJson reads them by position; a change
        // here needs the same change there.
        guests.push_back(Json::array({id, static_cast<int>(g.place), g.enteredMs, g.entrySeen}));
    }
    root["guests"] = std::move(guests);
    Json stages = Json::array();
    for (size_t i = 0; i < visits_.size(); ++i) {
        Json visits = Json::array();
        for (const FlowVisit& v : visits_[i]) {
            visits.push_back(Json::array({v.enteredMs, v.leftMs, v.busyMs, v.entrySeen}));
        }
        Json stage = Json::object();
        stage["last_left"] = lastLeftMs_[i];
        stage["waiting"] = waiting_[i];
        stage["oldest_entered"] = oldestEnteredMs_[i];
        stage["visits"] = std::move(visits);
        stages.push_back(std::move(stage));
    }
    root["stages"] = std::move(stages);
    Json samples = Json::array();
    for (const Sample& s : samples_) {
        Json row = Json::array({s.minute});
        for (int w : s.waiting) {
            row.push_back(w);
        }
        samples.push_back(std::move(row));
    }
    root["samples"] = std::move(samples);
    return json::dump(root);
}

namespace {

// Refuses a fraction or a string instead of converting it; the exception ends in the catch of
// fromJson.
qint64 integerAt(const Json& row, size_t i)
{
    const Json& value = row.at(i);
    if (!value.is_number_integer()) {
        throw JsonError("not an integer");
    }
    return value.get<qint64>();
}

bool boolAt(const Json& row, size_t i)
{
    const Json& value = row.at(i);
    if (!value.is_boolean()) {
        throw JsonError("not a bool");
    }
    return value.get<bool>();
}

// A size of 0 accepts a list of any length, even an empty one. The result refers to the argument,
// so that must outlive it.
const Json& arrayOf(const Json& value, size_t size = 0)
{
    if (!value.is_array() || (size > 0 && value.size() != size)) {
        throw JsonError("not a list of the expected length");
    }
    return value;
}

}  // namespace

std::optional<FlowModel> FlowModel::fromJson(const QByteArray& text, QString* why,
                                             Settings settings)
{
    const auto fail = [why](const QString& reason) {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    try {
        const Json root = json::parse(text);
        // A missing version reads as 0, which never equals formatVersion, so such a text is
        // refused.
        if (!root.is_object() || json::intOr(root, "version", 0) != formatVersion) {
            return fail(QStringLiteral("not a flow history of this version"));
        }
        FlowModel model(settings);
        model.day_ = QDate::fromString(json::textOr(root, "day", QString()), Qt::ISODate);
        if (!model.day_.isValid()) {
            return fail(QStringLiteral("no day"));
        }
        model.polled_ = json::boolOr(root, "polled", false);
        model.lastPollMs_ = json::intOr(root, "last_poll", 0);
        for (const Json& row : arrayOf(root.at("guests"))) {
            arrayOf(row, 4);
            const qint64 place = integerAt(row, 1);
            // Checked before the cast, because observe later uses the place as an array index: -1
            // to 6 pass, 7 is refused.
            if (place < indexOf(FlowPlace::before) || place > indexOf(FlowPlace::out)) {
                return fail(QStringLiteral("a guest in no known place"));
            }
            model.guests_[integerAt(row, 0)] = {static_cast<FlowPlace>(place), integerAt(row, 2),
                                                boolAt(row, 3)};
        }
        const Json& stages = arrayOf(root.at("stages"), flowStageCount);
        for (size_t i = 0; i < static_cast<size_t>(flowStageCount); ++i) {
            const Json& stage = stages.at(i);
            model.lastLeftMs_[i] = json::requiredInt(stage, "last_left");
            model.waiting_[i] = static_cast<int>(json::requiredInt(stage, "waiting"));
            model.oldestEnteredMs_[i] = json::requiredInt(stage, "oldest_entered");
            for (const Json& v : arrayOf(stage.at("visits"))) {
                arrayOf(v, 4);
                model.visits_[i].push_back(
                    {integerAt(v, 0), integerAt(v, 1), integerAt(v, 2), boolAt(v, 3)});
            }
        }
        for (const Json& row : arrayOf(root.at("samples"))) {
            arrayOf(row, 1 + flowStageCount);
            Sample sample{integerAt(row, 0), {}};
            for (size_t i = 0; i < static_cast<size_t>(flowStageCount); ++i) {
                sample.waiting[i] = static_cast<int>(integerAt(row, i + 1));
            }
            // Equal minutes are refused too, since the searches through the samples need strictly
            // ascending ones.
            if (!model.samples_.empty() && model.samples_.back().minute >= sample.minute) {
                return fail(QStringLiteral("samples out of order"));
            }
            model.samples_.push_back(sample);
        }
        // The model is filled as a local object, so a text that fails halfway never hands out a
        // partly read history.
        return model;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("unreadable: %1").arg(QString::fromUtf8(e.what())));
    }
}

// --- Words ------------------------------------------------------------------------------

QString flowWaitText(qint64 seconds)
{
    if (seconds < 60) {
        return QObject::tr("under a minute");
    }
    // Rounding comes before the split into hours, so "1 h 60 min" cannot appear: 3569 s is 59 min,
    // 3570 s is 1 h, and 3900 s is 1 h 5 min.
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60) {
        return QObject::tr("about %1 min").arg(minutes);
    }
    if (minutes % 60 == 0) {
        return QObject::tr("about %1 h").arg(minutes / 60);
    }
    return QObject::tr("about %1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString toSantaText(const FlowFigures& figures)
{
    // None and zero differ here: none means a wait could not be estimated, zero means nobody is in
    // the way.
    if (!figures.toSantaSeconds) {
        return QObject::tr("Arrive now → see Santa: not enough data yet");
    }
    const qint64 seconds = *figures.toSantaSeconds;
    if (seconds < 60) {
        return QObject::tr("Arrive now → see Santa right away");
    }
    // From 60 to 89 s this gives 1 and takes the singular text; 90 s gives 2. Longer waits stay in
    // minutes.
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes == 1) {
        return QObject::tr("Arrive now → see Santa in about 1 minute");
    }
    return QObject::tr("Arrive now → see Santa in about %1 minutes").arg(minutes);
}

}  // namespace vorn
