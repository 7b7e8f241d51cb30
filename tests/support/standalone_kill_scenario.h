#pragma once

#include "kill_test.h"

namespace vorn {
class StandaloneStore;
}

namespace vorn::test {

// The walk-in queue under the kill test: a busy desk adding, moving, editing
// and removing guests, now and then changing the form's fields.
class StandaloneKillScenario : public KillTestScenario {
public:
    QByteArray loadState(Preferences& preferences) override;
    void runBurst(Preferences& preferences, quint32 seed, int steps,
                  KillTestReport& report) override;

    // The queue and the fields as the store would write them.
    static QByteArray canonical(const StandaloneStore& store);
};

}  // namespace vorn::test
