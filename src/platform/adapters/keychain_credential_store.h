#pragma once

#include "platform/credential_store.h"

namespace vorn {

// The credential store over the system's secret store (Secret Service on Linux, the
// Keychain on macOS). It never falls back to a plain-text file: where no secret store
// is available, reads give none and writes are lost.
class KeychainCredentialStore : public CredentialStore {
public:
    static inline const QString serviceName = QStringLiteral("VORN Registration");

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

}  // namespace vorn
