#include "local_store_kill_scenario.h"

#include "fake_platform.h"
#include "platform/clock.h"
#include "services/local_store.h"

#include <QCoroTask>
#include <QFile>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace vorn::test {

namespace {

// One seeded change; most of them move a customer, some create one.
void change(LocalStore& store, std::mt19937& rng, int step)
{
    const qint64 known = store.nextId() - 1;
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind < 3 || known < 1) {
        Json request = Json::object();
        request["first_name"] = "Guest";
        request["last_name"] = std::to_string(step);
        request["group_size"] = 1 + step % 4;
        request["child_name"] = "Kid \"" + std::to_string(step) + "\" \\ é";
        store.createRegistration(request);
        return;
    }
    const qint64 id = std::uniform_int_distribution<qint64>(1, known)(rng);
    switch (kind) {
        case 3:
            store.move(StageMove::checkIn, id);
            break;
        case 4:
            store.move(StageMove::start, id);
            break;
        case 5:
        case 6:
            store.move(StageMove::advance, id);
            break;
        case 7:
            store.move(StageMove::returnToQueue, id);
            break;
        case 8:
            store.reassign(id, QStringLiteral("camera"));
            break;
        default:
            store.move(StageMove::retake, id);
            break;
    }
}

}  // namespace

QByteArray LocalStoreKillScenario::canonical(const LocalStore& store)
{
    Json list = Json::array();
    for (const Json& object : store.storedObjects()) {
        list.push_back(object);
    }
    return json::dump(list) + '|' + QByteArray::number(store.nextId()) + '|' +
           QByteArray::number(store.nextCode());
}

// The file must be exactly what the store writes: a store that ignores what it
// cannot read would otherwise hide a damaged file as an empty store.
QByteArray LocalStoreKillScenario::loadState(const QString& file)
{
    if (QFile::exists(file)) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read the file");
        }
        const Json root = json::parse(in.readAll());  // throws when torn
        const Json* list = json::given(root, "local_store_registrations");
        if (list == nullptr || !list->is_string() ||
            !json::parse(list->get<std::string>()).is_array() ||
            !root.value("local_store_next_id", Json()).is_number_integer() ||
            !root.value("local_store_next_code", Json()).is_number_integer()) {
            throw std::runtime_error("the file lacks one of the three keys");
        }
    }
    FakePreferences preferences;
    const FakeClock clock;
    LocalStore store(preferences, clock, file);
    QCoro::waitFor(store.load());
    return canonical(store);
}

void LocalStoreKillScenario::runBurst(const QString& file, quint32 seed, int steps, bool tornWrites,
                                      KillTestReport& report)
{
    FakePreferences preferences;
    const Clock clock;
    LocalStore store(preferences, clock, file);
    QCoro::waitFor(store.load());
    report.saved(report.announce(canonical(store)));

    // Saves are numbered from 1 as the store starts them, after the loaded state
    // 0: the same numbers as the report's. The writer thread may skip a save that
    // a newer one overtook; its acknowledgement covers the ones before.
    store.setSaveStartingHook([&](quint64) { report.announce(canonical(store)); });
    store.setSavedHook([&](quint64 save) {
        report.saved(static_cast<int>(save));
        if (tornWrites) {
            tearInPlace(file, report);
        }
    });

    std::mt19937 rng(seed);
    for (int step = 0; step < steps; ++step) {
        change(store, rng, step);
        // A burst at the pace of hands on a screen, still far faster than the
        // saves, which then pile up.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    store.waitForSaves();
    report.done();
}

}  // namespace vorn::test
