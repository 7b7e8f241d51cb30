// The child of the kill test (tests/support/kill_test.h): opens a store on a file
// and runs one scenario's seeded burst, reporting on stdout.
//
//   vorn_kill_test_child <scenario> <file> <seed> <steps> [--torn-writes]
//
// --torn-writes rewrites the file in place after each save, in two halves, and
// between them waits for a line on stdin: the test's own proof that it notices a
// torn file, killed exactly while the file is torn.

#include "kill_test.h"
#include "local_store_kill_scenario.h"
#include "standalone_kill_scenario.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace vorn;
using namespace vorn::test;

namespace {

// Every store under the kill test, by the name the test passes.
const std::map<QString, std::function<std::unique_ptr<KillTestScenario>()>> kScenarios = {
    {QStringLiteral("standalone"), [] { return std::make_unique<StandaloneKillScenario>(); }},
    {QStringLiteral("local-store"), [] { return std::make_unique<LocalStoreKillScenario>(); }},
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool seedOk = false;
    bool stepsOk = false;
    const quint32 seed = args.value(3).toUInt(&seedOk);
    const int steps = args.value(4).toInt(&stepsOk);
    const auto scenario = kScenarios.find(args.value(1));
    if (args.size() < 5 || scenario == kScenarios.end() || !seedOk || !stepsOk) {
        std::fprintf(stderr,
                     "usage: vorn_kill_test_child <scenario> <file> <seed> <steps> "
                     "[--torn-writes]\n");
        return 2;
    }
    KillTestReport report;
    scenario->second()->runBurst(args.at(2), seed, steps,
                                 args.contains(QStringLiteral("--torn-writes")), report);
    return 0;
}
