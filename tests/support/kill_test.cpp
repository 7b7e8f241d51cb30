/*
 * The test process starts a child again and again, follows its report lines over a pipe, kills it
 * and checks the digest of the file's state against the states the child reported. KillTestReport
 * writes those lines in the child; RunReport parses them in the test process, where runKillTest
 * decides when to kill and what the file may then hold. State numbers tie the two sides together:
 * a state is announced before its save and acknowledged after it, so the last acknowledgement and
 * the announcements beyond it bound what is acceptable. Each run that passes hands its digest to
 * the next as the expected starting state.
 */
#include "kill_test.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace vorn::test {

QByteArray killTestDigest(const QByteArray& state)
{
    // Hex digits contain no space or newline, so the digest stays one field of a report line.
    return QCryptographicHash::hash(state, QCryptographicHash::Sha1).toHex();
}

namespace {

void writeLine(const QByteArray& line)
{
    // One write call per line, straight to the pipe: what a kill interrupts is
    // at most the line being written, which the reader drops as incomplete.
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    // A write may accept only part of the line; the loop continues from the first unsent byte and
    // gives up on an error.
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done,
                                  static_cast<size_t>(text.size() - done));
        if (n <= 0) {
            return;
        }
        done += n;
    }
}

// What one child run reported.
struct RunReport {
    QMap<int, QByteArray> announced;  // state number → digest
    int lastAck = -1;
    int tears = 0;  // torn files reported, each held until answered
    bool done = false;
    QStringList garbage;

    // Consumes complete lines only and leaves an unfinished tail in the buffer for the next call.
    // With "A 3\nS 4 ab" it records acknowledgement 3 and keeps "S 4 ab".
    void parse(QByteArray& buffer)
    {
        qsizetype end = 0;
        while ((end = buffer.indexOf('\n')) >= 0) {
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            if (parts.size() == 3 && parts[0] == "S") {
                const int n = parts[1].toInt(&ok);
                if (ok) {
                    announced.insert(n, parts[2]);
                    continue;
                }
            } else if (parts.size() == 2 && parts[0] == "A") {
                const int n = parts[1].toInt(&ok);
                if (ok) {
                    lastAck = std::max(lastAck, n);
                    continue;
                }
            } else if (line == "T") {
                ++tears;
                continue;
            } else if (line == "D") {
                done = true;
                continue;
            }
            // Reached by unknown lines and also by S or A lines whose number does not parse.
            garbage.append(QString::fromUtf8(line));
        }
    }
};

}  // namespace

void tearInPlace(const QString& file, KillTestReport& report)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray text = f.readAll();
    f.close();
    // Unbuffered, so that the first half is in the file before the tear is reported; a buffered
    // half could still sit in this process when the kill comes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return;
    }
    // For 101 bytes the first write is 50 bytes and the second, after the hold, the remaining 51.
    f.write(text.left(text.size() / 2));
    report.holdTorn();
    f.write(text.mid(text.size() / 2));
}

int KillTestReport::announce(const QByteArray& state)
{
    // The lock spans both the line and the increment, so numbers appear in the pipe in ascending
    // order even when threads announce together.
    const std::lock_guard lock(mutex_);
    writeLine("S " + QByteArray::number(next_) + ' ' + killTestDigest(state));
    return next_++;
}

void KillTestReport::saved(int n)
{
    const std::lock_guard lock(mutex_);
    if (n > lastAcked_) {
        writeLine("A " + QByteArray::number(n));
        lastAcked_ = n;
    }
}

void KillTestReport::saved()
{
    // The number is read in a scope of its own because saved(int) takes the same non-recursive
    // mutex.
    int last = 0;
    {
        const std::lock_guard lock(mutex_);
        last = next_ - 1;
    }
    saved(last);
}

void KillTestReport::holdTorn()
{
    {
        const std::lock_guard lock(mutex_);
        writeLine("T");
    }
    // Not under the lock: the store's other thread keeps announcing meanwhile.
    char c = 0;
    // End of input or a read error also ends the wait, so the child does not hang once the other
    // end of its stdin is closed.
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

void KillTestReport::done()
{
    const std::lock_guard lock(mutex_);
    writeLine("D");
}

KillTestOutcome runKillTest(KillTestScenario& scenario, const KillTestOptions& options)
{
    KillTestOutcome out;
    QTemporaryDir scratch;
    int copies = 0;
    // Each check reads a fresh copy, so that no cache of the reading process can
    // answer in place of the file.
    const auto readState = [&]() -> QByteArray {
        // The counter gives each copy a new name, as QFile::copy refuses to overwrite. A store
        // file that does not exist yet is not copied, and the scenario then loads a path with
        // nothing there.
        const QString copy = scratch.filePath(QStringLiteral("check-%1.json").arg(copies++));
        if (QFile::exists(options.file) && !QFile::copy(options.file, copy)) {
            throw std::runtime_error("cannot copy the store's file");
        }
        return scenario.loadState(copy);
    };

    QByteArray before;
    try {
        before = killTestDigest(readState());
    } catch (const std::exception& e) {
        out.failures.append(QStringLiteral("before the first run: %1").arg(e.what()));
        return out;
    }

    // One generator supplies targets and delays for all runs, so the same seed repeats the same
    // choices, though not the exact instant of a kill.
    std::mt19937 rng(options.seed);
    for (int run = 0; run < options.kills; ++run) {
        const int ackTarget = std::uniform_int_distribution<int>(0, options.maxAcksBeforeKill)(rng);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, options.maxDelayMicroseconds)(rng));
        const QString where = QStringLiteral("run %1 (kill after save %2 + %3 us)")
                                  .arg(run)
                                  .arg(ackTarget)
                                  .arg(delay.count());

        QProcess child;
        child.setProgram(options.childProgram);
        // Adding the run number gives each run a different but repeatable burst.
        QStringList arguments{options.scenario, options.file,
                              QString::number(options.seed + quint32(run)),
                              QString::number(options.stepsPerRun)};
        if (options.tornWrites) {
            arguments.append(QStringLiteral("--torn-writes"));
        }
        child.setArguments(arguments);
        child.start();
        if (!child.waitForStarted(10000)) {
            out.failures.append(where + QStringLiteral(": the child did not start: ") +
                                child.errorString());
            break;
        }

        RunReport report;
        QByteArray buffer;
        bool stalled = false;
        int tearsLetGo = 0;
        // The kill waits for the target save, then for a state announced after
        // it: the kill's delay then starts with a save under way. A torn write
        // is killed at the first tear after the target save, and let go before.
        const auto waiting = [&] {
            if (options.tornWrites) {
                return report.lastAck < ackTarget || report.tears == tearsLetGo;
            }
            return report.lastAck < ackTarget || report.announced.isEmpty() ||
                   report.announced.lastKey() <= report.lastAck;
        };
        while (waiting() && !report.done && child.state() == QProcess::Running) {
            if (report.tears > tearsLetGo) {
                child.write("\n");
                child.waitForBytesWritten(10000);
                tearsLetGo = report.tears;
            }
            // Ten seconds of silence from a living child counts as a stall; a child that exited
            // also ends the wait, but is judged further down.
            if (!child.waitForReadyRead(10000) && child.state() == QProcess::Running) {
                stalled = true;
                break;
            }
            buffer += child.readAllStandardOutput();
            report.parse(buffer);
        }
        if (!options.tornWrites) {
            std::this_thread::sleep_for(delay);
        }
        // Must be taken before the kill, after which no child is running.
        const bool ranToTheEnd = child.state() != QProcess::Running;
        child.kill();
        child.waitForFinished(10000);
        // Lines written just before the kill may still be in the pipe. Missing an announcement
        // here would make a newer state on disk look like a violation.
        buffer += child.readAllStandardOutput();
        report.parse(buffer);
        ++out.runs;
        // State 0 is the loaded one, so a last acknowledgement of 7 means seven saves; -1, for
        // none at all, counts as zero.
        out.acks += std::max(0, report.lastAck);

        if (stalled) {
            out.failures.append(where + QStringLiteral(": the child stopped reporting"));
        }
        if (!report.garbage.isEmpty()) {
            out.failures.append(where + QStringLiteral(": unexpected output: ") +
                                report.garbage.join(QStringLiteral(" | ")));
        }
        if (ranToTheEnd) {
            ++out.finishedBeforeKill;
            if (!report.done || child.exitCode() != 0) {
                out.failures.append(where + QStringLiteral(": the child failed: ") +
                                    QString::fromLocal8Bit(child.readAllStandardError()));
            }
        }
        // The child must start from the state this process read after the previous run.
        if (report.announced.contains(0) && report.announced.value(0) != before) {
            out.failures.append(where + QStringLiteral(": the child loaded another state"));
        }

        // What the file may hold: the last acknowledged state, or a newer one
        // whose save had started.
        const QByteArray acked =
            report.lastAck >= 0 ? report.announced.value(report.lastAck) : before;
        // If 5 was acknowledged and 6 and 7 announced, the digests of 5, 6 and 7 are allowed.
        // Without any acknowledgement the state before the run takes the first place.
        QList<QByteArray> allowed{acked};
        for (auto it = report.announced.upperBound(report.lastAck); it != report.announced.cend();
             ++it) {
            allowed.append(it.value());
        }
        if (allowed.size() > 1) {
            ++out.killedDuringSave;
        }

        QByteArray after;
        try {
            after = killTestDigest(readState());
        } catch (const std::exception& e) {
            out.failures.append(where + QStringLiteral(": the stored state is not valid: ") +
                                QString::fromUtf8(e.what()));
            // Stops here, since further runs would build on a file already known to be bad.
            break;
        }
        if (!allowed.contains(after)) {
            out.failures.append(
                where + QStringLiteral(": the file holds none of the states ") +
                QStringLiteral("acknowledged or announced after save %1").arg(report.lastAck));
            break;
        }
        if (after != acked) {
            ++out.newerStateOnDisk;
        }
        before = after;
    }

    try {
        out.finalState = readState();
    } catch (const std::exception& e) {
        out.failures.append(QStringLiteral("after the last run: %1").arg(e.what()));
    }
    // What stays on disk once the app has started again after the last kill.
    try {
        // Earlier checks opened copies in the scratch directory, so only this load can clear
        // leftovers beside the real file; it has to precede the count.
        scenario.loadState(options.file);
    } catch (const std::exception&) {
        // Reported above already, from a copy of the same file.
    }
    const QFileInfo file(options.file);
    const QStringList names = file.dir().entryList(QDir::Files | QDir::Hidden);
    // Counts every other file in the directory, hidden ones included, so the store's file needs a
    // directory to itself.
    out.strayFiles = static_cast<int>(names.size()) - (names.contains(file.fileName()) ? 1 : 0);
    return out;
}

}  // namespace vorn::test
