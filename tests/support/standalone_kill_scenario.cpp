/*
 * Drives a StandaloneStore through random changes, and reads a file back to check what it holds.
 * Both paths reduce the store to the same canonical text, so a loaded state can be compared with
 * the announced ones. A burst announces a new state before its save and reports it saved
 * afterwards. Loading first checks that the raw stored JSON survives a round trip unchanged, then
 * lets a store load it.
 */
#include "standalone_kill_scenario.h"

#include "platform/adapters/json_file_preferences.h"
#include "platform/clock.h"
#include "services/standalone_store.h"

#include <QCoroTask>

#include <random>
#include <stdexcept>

namespace vorn::test {

namespace {

// Stored data must be exactly what the store writes; anything else is damage.
void requireAsWritten(const Json& stored, const Json& rewritten, const std::string& what)
{
    if (stored != rewritten) {
        throw std::runtime_error(what + " is not as the store writes it: " + stored.dump());
    }
}

// Quotes, letters beyond ASCII and an emoji outside the basic plane, so that escaping and
// multi-byte text are exercised too.
const QStringList kNames = {
    QStringLiteral("Ann"),    QStringLiteral("Zoë Ørsted"),
    QStringLiteral("Łukasz"), QStringLiteral("O'Brien \"Bo\""),
    QStringLiteral("李雷"),   QStringLiteral("Siân 🎅"),
};

// Makes random changes from one seeded generator. Queue changes are waited for one at a time; a
// field change is left in memory for the caller to save. The store is held by reference and must
// outlive this object.
class Burst {
public:
    Burst(StandaloneStore& store, quint32 seed) : store_(store), rng_(seed) {}

    // Draws 0 to n - 1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }

    std::optional<QString> maybe(const QString& text)
    {
        return chance(40) ? std::optional<QString>(text) : std::nullopt;
    }

    StandaloneGuest guest()
    {
        const QString name = kNames.at(below(static_cast<int>(kNames.size())));
        return {.name = name + QLatin1Char(' ') + QString::number(below(1000)),
                .email = maybe(QStringLiteral("guest%1@example.com").arg(below(100))),
                .phone = maybe(
                    QStringLiteral("(555) 555-%1").arg(below(10000), 4, 10, QLatin1Char('0'))),
                .groupSize = 1 + below(6),
                .notes = maybe(QStringLiteral("line one\nline \"two\" ✓"))};
    }

    QString someId()
    {
        const QList<StandaloneEntry> all = store_.entries();
        // Now and then a guest that is gone, as when two taps race.
        if (all.isEmpty() || chance(3)) {
            return QStringLiteral("0-0");
        }
        return all.at(below(static_cast<int>(all.size()))).id;
    }

    // One change of the queue; a long queue only shrinks, so that every save
    // stays about the size a real desk writes.
    void queueStep()
    {
        const auto size = store_.entries().size();
        // An empty queue gives 0, an add, without a draw. Above 60 entries the roll is 80 to 99:
        // up to 94 removes one guest, from 95 clears the resolved ones. Otherwise 100 rolls split
        // into 30 add, 30 advance, 10 back, 10 edit, 15 remove and 5 clear.
        const int roll = size == 0 ? 0 : size > 60 ? 80 + below(20) : below(100);
        if (roll < 30) {
            QCoro::waitFor(store_.add(guest()));
        } else if (roll < 60) {
            QCoro::waitFor(store_.advance(someId()));
        } else if (roll < 70) {
            QCoro::waitFor(store_.moveBack(someId()));
        } else if (roll < 80) {
            QCoro::waitFor(store_.update(someId(), guest()));
        } else if (roll < 95) {
            QCoro::waitFor(store_.remove(someId()));
        } else {
            QCoro::waitFor(store_.clearResolved());
        }
    }

    void flipAField()
    {
        // A reference into the store, so the flip changes its fields at once, before anything is
        // saved.
        StandaloneFields& f = store_.fields();
        bool* flags[] = {&f.email, &f.phone, &f.groupSize, &f.notes};
        bool* flag = flags[below(4)];
        *flag = !*flag;
    }

private:
    StandaloneStore& store_;
    std::mt19937 rng_;
};

}  // namespace

QByteArray StandaloneKillScenario::canonical(const StandaloneStore& store)
{
    Json queue = Json::array();
    for (const StandaloneEntry& e : store.entries()) {
        queue.push_back(e.toJson());
    }
    Json state = Json::object();
    state["queue"] = std::move(queue);
    state["fields"] = store.fields().toJson();
    return json::dump(state);
}

QByteArray StandaloneKillScenario::loadState(const QString& file)
{
    JsonFilePreferences preferences(file);
    // A missing key is allowed and just skips its check.
    if (preferences.contains(StandaloneStore::queueKey)) {
        const auto text = preferences.text(StandaloneStore::queueKey);
        if (!text) {
            throw std::runtime_error("the queue is not stored as text");
        }
        const Json list = json::parse(text->toUtf8());
        if (!list.is_array()) {
            throw std::runtime_error("the stored queue is not a list");
        }
        for (const Json& element : list) {
            // Whatever fromJson drops or fills in makes the rewritten form differ, so damage that
            // parsing would hide still throws.
            requireAsWritten(element, StandaloneEntry::fromJson(element, QDateTime()).toJson(),
                             "a stored guest");
        }
    }
    if (preferences.contains(StandaloneStore::fieldsKey)) {
        const auto text = preferences.text(StandaloneStore::fieldsKey);
        if (!text) {
            throw std::runtime_error("the fields are not stored as text");
        }
        const Json fields = json::parse(text->toUtf8());
        requireAsWritten(fields, StandaloneFields::fromJson(fields).toJson(), "the stored fields");
    }
    const Clock clock;
    StandaloneStore store(preferences, clock);
    QCoro::waitFor(store.load());
    return canonical(store);
}

void StandaloneKillScenario::runBurst(const QString& file, quint32 seed, int steps, bool tornWrites,
                                      KillTestReport& report)
{
    JsonFilePreferences preferences(file);
    const Clock clock;
    StandaloneStore store(preferences, clock);
    QCoro::waitFor(store.load());
    // The loaded state is announced and reported first, as the baseline before any change.
    report.announce(canonical(store));
    report.saved();

    // A queue change notifies before its save starts: that is the moment its
    // state is announced.
    bool announceChanges = true;
    // Connected after the load, so signals sent during load() announce nothing.
    QObject::connect(&store, &StandaloneStore::changed, [&] {
        if (announceChanges) {
            report.announce(canonical(store));
        }
    });

    Burst burst(store, seed);
    for (int i = 0; i < steps; ++i) {
        if (burst.chance(4)) {
            burst.flipAField();
            // A flip is announced by hand, ahead of its save. The signal handler is muted
            // meanwhile, so a `changed` during saveFields() can't announce the same state twice.
            report.announce(canonical(store));
            announceChanges = false;
            QCoro::waitFor(store.saveFields());
            announceChanges = true;
        } else {
            burst.queueStep();
        }
        // waitFor has run the step's task to its end by now; the optional tear comes only after
        // this report.
        report.saved();
        if (tornWrites) {
            tearInPlace(file, report);
        }
    }
    report.done();
}

}  // namespace vorn::test
