// Kills a program running a burst of local store changes at seeded moments and
// checks what its file holds after each kill: always a valid state, the one of
// the last save reported on disk or of a save started after it, never an older,
// damaged or empty one. Each run continues from what the previous one left.

#include "fake_platform.h"
#include "local_store_state.h"
#include "services/local_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

struct ChildReport {
    QMap<int, QByteArray> started;  // save number → digest of its state
    int lastOnDisk = -1;
    bool done = false;
    QStringList garbage;

    void parse(QByteArray& buffer)
    {
        qsizetype end = 0;
        while ((end = buffer.indexOf('\n')) >= 0) {
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            if (parts.size() == 3 && parts[0] == "S") {
                started.insert(parts[1].toInt(&ok), parts[2]);
            } else if (parts.size() == 2 && parts[0] == "A") {
                lastOnDisk = std::max(lastOnDisk, parts[1].toInt(&ok));
            } else if (line == "D") {
                ok = true;
                done = true;
            }
            if (!ok) {
                garbage.append(QString::fromUtf8(line));
            }
        }
    }
};

struct Options {
    QStringList childArguments;
    int kills = 36;
    quint32 seed = 1;
    int maxSavesBeforeKill = 40;
    int maxDelayMicroseconds = 3000;
};

struct Outcome {
    int runs = 0;
    int saves = 0;
    int killedDuringSave = 0;
    int newerStateOnDisk = 0;
    int records = 0;
    QStringList failures;
};

class KillRunner {
public:
    explicit KillRunner(Options options) : options_(std::move(options)) {}

    Outcome run()
    {
        Outcome out;
        QByteArray before;
        try {
            before = digestOnDisk();
        } catch (const std::exception& e) {
            out.failures.append(QStringLiteral("before the first run: %1").arg(e.what()));
            return out;
        }
        std::mt19937 rng(options_.seed);
        for (int run = 0; run < options_.kills; ++run) {
            const int target =
                std::uniform_int_distribution<int>(0, options_.maxSavesBeforeKill)(rng);
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<int>(0, options_.maxDelayMicroseconds)(rng));
            const QString where = QStringLiteral("run %1 (kill after save %2 + %3 us)")
                                      .arg(run)
                                      .arg(target)
                                      .arg(delay.count());

            QProcess child;
            child.setProgram(QStringLiteral(VORN_LOCAL_STORE_KILL_CHILD));
            child.setArguments(QStringList{file(), QString::number(options_.seed + quint32(run)),
                                           QStringLiteral("100000")} +
                               options_.childArguments);
            child.start();
            if (!child.waitForStarted(10000)) {
                out.failures.append(where + QStringLiteral(": the child did not start"));
                break;
            }
            ChildReport report;
            QByteArray buffer;
            while (report.lastOnDisk < target && !report.done &&
                   child.state() == QProcess::Running) {
                if (!child.waitForReadyRead(10000) && child.state() == QProcess::Running) {
                    out.failures.append(where + QStringLiteral(": the child stopped reporting"));
                    break;
                }
                buffer += child.readAllStandardOutput();
                report.parse(buffer);
            }
            std::this_thread::sleep_for(delay);
            child.kill();
            child.waitForFinished(10000);
            buffer += child.readAllStandardOutput();
            report.parse(buffer);
            ++out.runs;
            out.saves += std::max(0, report.lastOnDisk);

            if (!report.garbage.isEmpty()) {
                out.failures.append(where + QStringLiteral(": unexpected output: ") +
                                    report.garbage.join(QStringLiteral(" | ")));
            }
            if (report.started.value(0) != before) {
                out.failures.append(where + QStringLiteral(": the child loaded another state"));
            }
            // What the file may hold: the state of the last save on disk, or of
            // one started after it.
            QList<QByteArray> allowed{report.started.value(std::max(0, report.lastOnDisk))};
            for (auto it = report.started.upperBound(std::max(0, report.lastOnDisk));
                 it != report.started.cend(); ++it) {
                allowed.append(it.value());
            }
            if (allowed.size() > 1) {
                ++out.killedDuringSave;
            }
            QByteArray after;
            try {
                after = digestOnDisk(&out.records);
            } catch (const std::exception& e) {
                out.failures.append(where + QStringLiteral(": the stored state is not valid: ") +
                                    QString::fromUtf8(e.what()));
                break;
            }
            if (!allowed.contains(after)) {
                out.failures.append(where + QStringLiteral(": the file holds none of the states "
                                                           "saved or started after save %1")
                                                .arg(report.lastOnDisk));
                break;
            }
            if (after != allowed.first()) {
                ++out.newerStateOnDisk;
            }
            before = after;
        }
        return out;
    }

    QString file() const { return dir_.filePath(QStringLiteral("local_store.json")); }
    // What is left beside the file once the app has loaded it again.
    QStringList filesAfterRestart() const
    {
        FakePreferences preferences;
        const FakeClock clock;
        LocalStore store(preferences, clock, file());
        QCoro::waitFor(store.load());
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    }

private:
    // Loads a copy of the file as the app would, after checking that the file is
    // exactly what the store writes (a store that ignores what it cannot read
    // would otherwise hide a damaged file as an empty store).
    QByteArray digestOnDisk(int* records = nullptr)
    {
        const QString copy = scratch_.filePath(QStringLiteral("copy-%1.json").arg(copies_++));
        if (QFile::exists(file())) {
            QFile in(file());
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
            if (!QFile::copy(file(), copy)) {
                throw std::runtime_error("cannot copy the file");
            }
        }
        FakePreferences preferences;
        const FakeClock clock;
        LocalStore store(preferences, clock, copy);
        QCoro::waitFor(store.load());
        if (records != nullptr) {
            *records = static_cast<int>(store.storedObjects().size());
        }
        return QCryptographicHash::hash(canonicalState(store), QCryptographicHash::Sha1).toHex();
    }

    Options options_;
    QTemporaryDir dir_;
    QTemporaryDir scratch_;
    int copies_ = 0;
};

// In Local Mode the file is the only copy of a venue's registrations: a kill in
// the middle of a burst of changes must leave the last saved state behind.
TEST(LocalStoreKillTest, AKilledStationRestartsWithTheLastSavedState)
{
    Options o;
    o.kills = 36;
    o.seed = 20261216;
    KillRunner runner(o);

    const Outcome r = runner.run();

    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.runs, o.kills);
    EXPECT_GT(r.killedDuringSave, o.kills / 2);
    EXPECT_GT(r.records, 0);
    EXPECT_EQ(runner.filesAfterRestart(), QStringList{QStringLiteral("local_store.json")});
    std::cout << "kills " << r.runs << ", saves on disk " << r.saves << ", killed during a save "
              << r.killedDuringSave << ", newer state already on disk " << r.newerStateOnDisk
              << ", records at the end " << r.records << '\n';
}

// The same test against a file torn by an in-place rewrite must fail: proof that
// the test notices a damaged file.
TEST(LocalStoreKillTest, NoticesATornFile)
{
    Options o;
    o.childArguments = {QStringLiteral("--torn-writes")};
    o.kills = 12;
    o.seed = 7;
    KillRunner runner(o);

    const Outcome r = runner.run();

    ASSERT_FALSE(r.failures.isEmpty());
    EXPECT_TRUE(r.failures.last().contains(QLatin1String("not valid")))
        << r.failures.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
