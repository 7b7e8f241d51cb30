#pragma once

// A crash-durability test for stores that keep their state in the preference
// store. A child program (tests/kill_child) opens the real preference store on a
// file and runs a seeded burst of store mutations, reporting on stdout:
//
//   S <n> <digest>   state n is in memory and its save is about to start
//   A <n>            the save of state n has completed
//   D                the burst is over
//
// State 0 is what the child loaded at start. The test kills the child with
// SIGKILL at seeded random points, reopens the file and requires that the store
// loads a valid state equal to the last acknowledged one, or to one announced
// after it (the kill fell between the save and its acknowledgement).
//
// A store plugs in with a KillTestScenario: one name in the child's table, and
// the same scenario object handed to runKillTest.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vorn {
class Preferences;
}

namespace vorn::test {

// The digest that travels in the child's reports.
QByteArray killTestDigest(const QByteArray& state);

// Child side: writes the report lines, unbuffered, so that a kill loses no line
// that was written.
class KillTestReport {
public:
    // `state` (the scenario's canonical form) is in memory; its save starts next.
    void announce(const QByteArray& state);
    // The save of the last announced state has completed; nothing when it was
    // acknowledged already.
    void saved();
    void done();

private:
    int next_ = 0;
    int lastAcked_ = -1;
};

class KillTestScenario {
public:
    virtual ~KillTestScenario() = default;

    // The state stored in `preferences` as the store itself loads it, in a
    // canonical form (equal states give equal bytes). Throws std::exception
    // with the reason when what is stored is not exactly what the store writes.
    virtual QByteArray loadState(Preferences& preferences) = 0;

    // Child side: loads the store from `preferences`, then performs `steps`
    // mutations chosen by `seed`, announcing each new state before its save
    // starts and reporting each completed save.
    virtual void runBurst(Preferences& preferences, quint32 seed, int steps,
                          KillTestReport& report) = 0;
};

struct KillTestOptions {
    QString childProgram;        // the built tests/kill_child program
    QString scenario;            // its name in the child's table
    QStringList childArguments;  // extra arguments, e.g. "--torn-writes"
    QString preferencesFile;
    // Opens the real preference store on a file, to read what a kill left behind.
    std::function<std::unique_ptr<Preferences>(const QString& file)> openPreferences;
    int kills = 36;
    quint32 seed = 1;
    int stepsPerRun = 5000;           // more than a run reaches before its kill
    int maxAcksBeforeKill = 40;       // the kill waits for a random number of saves...
    int maxDelayMicroseconds = 3000;  // ...and then a random delay
};

struct KillTestOutcome {
    int runs = 0;
    int acks = 0;              // completed saves reported, over all runs
    int killedDuringSave = 0;  // a state was announced and not acknowledged
    int newerStateOnDisk = 0;  // ...and the file already held it
    int finishedBeforeKill = 0;
    int strayFiles = 0;    // other files beside the preferences file after a last restart
    QStringList failures;  // one line per violated run
    QByteArray finalState;
};

// Runs the kills one after the other on one file, each run continuing from what
// the previous one left.
KillTestOutcome runKillTest(KillTestScenario& scenario, const KillTestOptions& options);

}  // namespace vorn::test
