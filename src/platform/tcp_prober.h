#pragma once

#include <QCoroTask>
#include <QString>

namespace vorn {

// Outcome of one plain TCP connection attempt.
struct TcpProbeResult {
    // `unresolved`: the host name names no address.
    enum class Kind { opened, socketError, timedOut, unresolved, otherFailure };
    Kind kind = Kind::otherFailure;
    int osError = 0;  // the operating system's error code for socketError
};

// Opens a TCP connection and closes it at once. The attempt has no time limit of
// its own: it ends when the operating system gives up.
class TcpProber {
public:
    virtual ~TcpProber() = default;

    virtual QCoro::Task<TcpProbeResult> probe(QString host, quint16 port) = 0;
};

}  // namespace vorn
