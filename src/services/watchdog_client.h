#pragma once

#include "services/core_session.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vorn {

// Why the Core is out of reach, as far as the app could tell.
enum class CoreFailureCause {
    coreDown,      // the computer answers but nothing accepts connections on the Core's port
    hostDown,      // the computer does not answer at all, or its name does not resolve
    notAnswering,  // the Core's port accepts connections, yet its answers fail or come late
    unknown,       // nothing diagnosed yet; also the value after every successful check
};

// Client of the watchdog that runs beside the Core on the Core's computer, always on
// port 8586 of the Core's host whatever port the Core itself uses. Its requests are
// built by the Core session, which sends the token only with a relaunch.
class WatchdogClient {
public:
    static constexpr quint16 port = CoreSession::watchdogPort;

    // None when `serverUrl` does not parse or names no host.
    static std::optional<WatchdogClient> forServer(const QString& serverUrl,
                                                   std::optional<QString> token,
                                                   const Timings& timings);

    const QString& host() const { return host_; }
    const std::optional<QString>& token() const { return session_.token(); }

    // True exactly when "/status" answers 200 within the status limit.
    QCoro::Task<bool> isReachable() const;

    // None when the watchdog accepted the request; otherwise the text to show.
    QCoro::Task<std::optional<QString>> relaunchCore() const;

private:
    WatchdogClient(CoreSession session, QString host, const Timings& timings);

    CoreSession session_;
    QString host_;
    Millis statusLimit_;
    Millis relaunchLimit_;
};

}  // namespace vorn
