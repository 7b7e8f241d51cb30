#include "kill_test.h"
#include "local_store_kill_scenario.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace vorn::test;

namespace {

KillTestOptions localStoreKills(const QTemporaryDir& dir)
{
    KillTestOptions o;
    o.childProgram = QStringLiteral(VORN_KILL_TEST_CHILD);
    o.scenario = QStringLiteral("local-store");
    o.file = dir.filePath(QStringLiteral("local_store.json"));
    o.stepsPerRun = 100000;
    return o;
}

// In Local Mode the file is the only copy of a venue's registrations: a kill in
// the middle of a burst of changes must leave the last saved state behind, or one
// whose save had started, never an older, damaged or empty one.
TEST(LocalStoreKillTest, AKilledStationRestartsWithTheLastSavedState)
{
    QTemporaryDir dir;
    KillTestOptions o = localStoreKills(dir);
    o.kills = 36;
    o.seed = 20261216;
    LocalStoreKillScenario scenario;

    const KillTestOutcome r = runKillTest(scenario, o);

    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.runs, o.kills);
    // The kills did land inside saves, and the last state holds customers.
    EXPECT_GT(r.killedDuringSave, o.kills / 2);
    EXPECT_TRUE(r.finalState.contains("\"first_name\"")) << r.finalState.left(200).toStdString();
    EXPECT_EQ(r.strayFiles, 0);
    std::cout << "kills " << r.runs << ", saves acknowledged " << r.acks
              << ", killed during a save " << r.killedDuringSave << ", newer state already on disk "
              << r.newerStateOnDisk << ", finished before the kill " << r.finishedBeforeKill
              << '\n';
}

// The same test against a file torn by an in-place rewrite must fail: proof that
// the test notices a damaged file.
TEST(LocalStoreKillTest, NoticesATornFile)
{
    QTemporaryDir dir;
    KillTestOptions o = localStoreKills(dir);
    o.tornWrites = true;
    o.kills = 12;
    o.seed = 7;
    LocalStoreKillScenario scenario;

    const KillTestOutcome r = runKillTest(scenario, o);

    ASSERT_FALSE(r.failures.isEmpty());
    EXPECT_TRUE(r.failures.first().contains(QLatin1String("not valid")))
        << r.failures.join(QLatin1Char('\n')).toStdString();
    // Each kill lands while the file is torn, so the very first one finds it.
    EXPECT_EQ(r.runs, 1);
}

}  // namespace
