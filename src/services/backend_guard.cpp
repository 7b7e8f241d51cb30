/*
 * Compares backends by pointer, so a new client for the same address already makes an older guard
 * report false.
 */
#include "services/backend_guard.h"

#include "services/connection.h"

namespace vorn {

BackendGuard::BackendGuard(const QObject* owner, const Connection& connection)
    : owner_(owner), connection_(&connection), backend_(connection.backend())
{
}

bool BackendGuard::current() const
{
    return owner_ && connection_ && backend_ && connection_->backend() == backend_;
}

}  // namespace vorn
