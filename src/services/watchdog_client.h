#pragma once

#include "services/timings.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QNetworkAccessManager;

namespace vorn {

// Why the Core is out of reach, as far as the app could tell.
enum class CoreFailureCause {
    coreDown,  // the computer answers but nothing accepts connections on the Core's port
    hostDown,  // the computer does not answer at all
    unknown,   // nothing diagnosed, or the port accepts connections yet the Core failed
};

// Client of the watchdog that runs beside the Core on the Core's computer, always on
// port 8586 of the Core's host whatever port the Core itself uses.
class WatchdogClient {
public:
    static constexpr quint16 port = 8586;

    // None when `serverUrl` does not parse or names no host. `network` must outlive
    // the client and every operation it starts.
    static std::optional<WatchdogClient> forServer(const QString& serverUrl,
                                                   std::optional<QString> token,
                                                   QNetworkAccessManager& network,
                                                   const Timings& timings);

    const QString& host() const { return host_; }
    const std::optional<QString>& token() const { return token_; }

    // True exactly when "/status" answers 200 within the status limit.
    QCoro::Task<bool> isReachable() const;

    // None when the watchdog accepted the request; otherwise the text to show.
    QCoro::Task<std::optional<QString>> relaunchCore() const;

private:
    WatchdogClient(QString host, std::optional<QString> token, QNetworkAccessManager& network,
                   const Timings& timings);

    QString host_;
    std::optional<QString> token_;
    QNetworkAccessManager* network_;
    Millis statusLimit_;
    Millis relaunchLimit_;
};

}  // namespace vorn
