// The child of the local store's kill test (tests/e2e/local_store_kill_test.cpp):
// loads a local store from its file and runs a seeded burst of changes until it is
// killed, reporting on stdout, one line per save:
//
//   S <n> <digest>   save n has started; the store's state is then the digested one
//   A <n>            save n is on disk
//   D                the burst is over
//
// Save 0 is the state loaded at start.
//
//   vorn_local_store_kill_child <state file> <seed> <steps> [--torn-writes]
//
// --torn-writes rewrites the file in place after every save, in two halves: the
// test's own proof that it notices a torn file.

#include "fake_platform.h"
#include "local_store_state.h"
#include "platform/clock.h"
#include "services/local_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

using namespace vorn;

namespace {

std::mutex reportMutex;

void writeLine(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done,
                                  static_cast<size_t>(text.size() - done));
        if (n <= 0) {
            return;
        }
        done += n;
    }
}

QByteArray digest(const LocalStore& store)
{
    return QCryptographicHash::hash(test::canonicalState(store), QCryptographicHash::Sha1).toHex();
}

void tearFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray text = file.readAll();
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return;
    }
    file.write(text.left(text.size() / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    file.write(text.mid(text.size() / 2));
}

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
            store.checkin(id);
            break;
        case 4:
            store.start(id);
            break;
        case 5:
        case 6:
            store.advance(id);
            break;
        case 7:
            store.returnToQueue(id);
            break;
        case 8:
            store.reassign(id, QStringLiteral("camera"));
            break;
        default:
            store.retake(id);
            break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool seedOk = false;
    bool stepsOk = false;
    const quint32 seed = args.value(2).toUInt(&seedOk);
    const int steps = args.value(3).toInt(&stepsOk);
    if (args.size() < 4 || !seedOk || !stepsOk) {
        std::fprintf(stderr,
                     "usage: vorn_local_store_kill_child <file> <seed> <steps> "
                     "[--torn-writes]\n");
        return 2;
    }
    const QString file = args.at(1);
    const bool torn = args.contains(QStringLiteral("--torn-writes"));

    test::FakePreferences preferences;
    const Clock clock;
    LocalStore store(preferences, clock, file);
    QCoro::waitFor(store.load());
    writeLine("S 0 " + digest(store));
    store.setSavedHook([&](quint64 save) {
        const std::lock_guard lock(reportMutex);
        writeLine("A " + QByteArray::number(save));
        if (torn) {
            tearFile(file);
        }
    });

    // Reported before the writer can take the save: reported after the change
    // instead, a kill between the two could leave a state on disk that the test
    // never heard of.
    store.setSaveStartingHook([&](quint64 save) {
        const std::lock_guard lock(reportMutex);
        writeLine("S " + QByteArray::number(save) + ' ' + digest(store));
    });

    std::mt19937 rng(seed);
    for (int step = 0; step < steps; ++step) {
        change(store, rng, step);
        // A burst at the pace of hands on a screen, still far faster than the
        // saves, which then pile up; and room for the writer to report.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    store.waitForSaves();
    writeLine("D");
    return 0;
}
