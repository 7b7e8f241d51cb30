#pragma once

// A crash-durability test for stores that keep their state in a file. A child
// program (tests/kill_child) opens a store on a file and runs a seeded burst of
// store changes, reporting on stdout:
//
//   S <n> <digest>   state n is in memory and its save is about to start
//   A <n>            the save of state n (and of every state before it) is on disk
//   T                (torn writes only) the file is half rewritten; the child waits
//                    for a line on its stdin before it writes the rest
//   D                the burst is over
//
// State 0 is what the child loaded at start. The test kills the child with
// SIGKILL at seeded random points, reopens the file and requires that the store
// loads a valid state equal to the last acknowledged one, or to one announced
// after it (the kill fell between the save and its acknowledgement).
//
// The torn-write double is the test's proof that it notices a damaged file. Its
// kills are seeded too, but land exactly while the file is torn: a random moment
// would only sometimes hit the short rewrite, and least often on a busy machine.
//
// A store plugs in with a KillTestScenario: one name in the child's table, and
// the same scenario object handed to runKillTest.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>

namespace vorn::test {

// The digest that travels in the child's reports.
QByteArray killTestDigest(const QByteArray& state);

// Child side: writes the report lines, unbuffered, so that a kill loses no line
// that was written. Safe to use from a store's writer thread as well.
class KillTestReport {
public:
    // `state` (the scenario's canonical form) is in memory; its save starts next
    // and can reach the disk only after this returns. Returns the state's number.
    int announce(const QByteArray& state);
    // The save of state `n` is on disk; nothing when a later one was
    // acknowledged already.
    void saved(int n);
    // Every state announced so far is on disk (a store that saves in place).
    void saved();
    // The file is torn: says so, then waits until the test lets the rewrite go
    // on (or kills the child). Only the torn-write double calls it.
    void holdTorn();
    void done();

private:
    std::mutex mutex_;
    int next_ = 0;
    int lastAcked_ = -1;
};

// Child side, for --torn-writes: rewrites the file in place, in two halves, as
// an unsafe store would save it, and holds between the halves for the kill.
void tearInPlace(const QString& file, KillTestReport& report);

class KillTestScenario {
public:
    virtual ~KillTestScenario() = default;

    // The state stored in `file` as the store itself loads it, in a canonical
    // form (equal states give equal bytes). Throws std::exception with the reason
    // when what is stored is not exactly what the store writes. Opening the store
    // is also what clears what a kill left beside the file.
    virtual QByteArray loadState(const QString& file) = 0;

    // Child side: loads the store from `file`, then performs `steps` changes
    // chosen by `seed`, announcing each new state before its save starts and
    // reporting each completed save. With `tornWrites` the file is rewritten in
    // place after each save: the test's own proof that it notices a torn file.
    virtual void runBurst(const QString& file, quint32 seed, int steps, bool tornWrites,
                          KillTestReport& report) = 0;
};

struct KillTestOptions {
    QString childProgram;  // the built tests/kill_child program
    QString scenario;      // its name in the child's table
    QString file;          // where the store keeps its state
    bool tornWrites = false;
    int kills = 36;
    quint32 seed = 1;
    int stepsPerRun = 5000;           // more than a run reaches before its kill
    int maxAcksBeforeKill = 40;       // the kill waits for a random number of saves...
    int maxDelayMicroseconds = 3000;  // ...and then a random delay (torn writes: the tear)
};

struct KillTestOutcome {
    int runs = 0;
    int acks = 0;              // completed saves reported, over all runs
    int killedDuringSave = 0;  // a state was announced and not acknowledged
    int newerStateOnDisk = 0;  // ...and the file already held it
    int finishedBeforeKill = 0;
    int strayFiles = 0;    // other files beside the store's file after a last restart
    QStringList failures;  // one line per violated run
    QByteArray finalState;
};

// Runs the kills one after the other on one file, each run continuing from what
// the previous one left.
KillTestOutcome runKillTest(KillTestScenario& scenario, const KillTestOptions& options);

}  // namespace vorn::test
