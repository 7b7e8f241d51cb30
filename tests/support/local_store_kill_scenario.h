#pragma once

#include "kill_test.h"

namespace vorn {
class LocalStore;
}

namespace vorn::test {

// The Local Mode store under the kill test: a busy event creating customers and
// moving them through the stations, saved by the store's own writer thread.
class LocalStoreKillScenario : public KillTestScenario {
public:
    QByteArray loadState(const QString& file) override;
    void runBurst(const QString& file, quint32 seed, int steps, bool tornWrites,
                  KillTestReport& report) override;

    // The store's whole state in one text: equal states give equal bytes.
    static QByteArray canonical(const LocalStore& store);
};

}  // namespace vorn::test
