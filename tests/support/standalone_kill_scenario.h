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
    QByteArray loadState(const QString& file) override;
    void runBurst(const QString& file, quint32 seed, int steps, bool tornWrites,
                  KillTestReport& report) override;

    // The queue and the fields as the store would write them.
    static QByteArray canonical(const StandaloneStore& store);
};

}  // namespace vorn::test
