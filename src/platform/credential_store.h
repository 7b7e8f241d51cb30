#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vorn {

// The platform's secure store for secrets (the device token). Reading an absent
// entry, or any failure while reading, gives none; write and remove failures are
// swallowed by callers, so they are not reported.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

}  // namespace vorn
