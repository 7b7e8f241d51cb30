#include "kill_test.h"
#include "standalone_kill_scenario.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace vorn::test;

namespace {

KillTestOptions standaloneKills(const QTemporaryDir& dir)
{
    KillTestOptions o;
    o.childProgram = QStringLiteral(VORN_KILL_TEST_CHILD);
    o.scenario = QStringLiteral("standalone");
    o.file = dir.filePath(QStringLiteral("preferences.json"));
    return o;
}

// The queue is the only copy of a busy desk's list: a kill in the middle of a
// burst of changes must leave the last saved queue behind, never a damaged or
// empty one.
TEST(StandaloneKillTest, AKilledDeskRestartsWithTheLastSavedQueue)
{
    QTemporaryDir dir;
    KillTestOptions o = standaloneKills(dir);
    o.kills = 36;
    o.seed = 20261216;
    StandaloneKillScenario scenario;

    const KillTestOutcome r = runKillTest(scenario, o);

    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.runs, o.kills);
    // The kills did land inside saves, and the last queue is a real one.
    EXPECT_GT(r.killedDuringSave, o.kills / 2);
    EXPECT_TRUE(r.finalState.contains("\"status\"")) << r.finalState.toStdString();
    EXPECT_EQ(r.strayFiles, 0);
    std::cout << "kills " << r.runs << ", saves acknowledged " << r.acks
              << ", killed during a save " << r.killedDuringSave << ", newer state already on disk "
              << r.newerStateOnDisk << ", finished before the kill " << r.finishedBeforeKill
              << ", stray files " << r.strayFiles << '\n';
}

// The same test against a store that rewrites its file in place must fail:
// proof that the test notices a torn file.
TEST(StandaloneKillTest, NoticesAStoreThatTearsItsFile)
{
    QTemporaryDir dir;
    KillTestOptions o = standaloneKills(dir);
    o.tornWrites = true;
    o.kills = 12;
    o.seed = 7;
    StandaloneKillScenario scenario;

    const KillTestOutcome r = runKillTest(scenario, o);

    ASSERT_FALSE(r.failures.isEmpty());
    EXPECT_TRUE(r.failures.first().contains(QLatin1String("holds none of the states")))
        << r.failures.join(QLatin1Char('\n')).toStdString();
    // Each kill lands while the file is torn, so the very first one finds it.
    EXPECT_EQ(r.runs, 1);
}

}  // namespace
