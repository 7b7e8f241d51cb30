#pragma once

#include "services/backend.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace vorn {

class Connection;

// Taken before an await, asked after it: is the object that waited still alive,
// and is the backend it asked still the one in use? An answer that fails either
// test says nothing about the present and must change nothing. The guard keeps the
// backend it names alive, so its address is never reused meanwhile.
class BackendGuard {
public:
    BackendGuard(const QObject* owner, const Connection& connection);

    // The backend in use when the guard was taken; null when there was none.
    const std::shared_ptr<Backend>& backend() const { return backend_; }

    bool alive() const { return !owner_.isNull(); }
    // Alive, and the backend in use is still the one taken (and there is one).
    bool current() const;
    explicit operator bool() const { return current(); }

private:
    QPointer<const QObject> owner_;
    QPointer<const Connection> connection_;
    std::shared_ptr<Backend> backend_;
};

}  // namespace vorn
