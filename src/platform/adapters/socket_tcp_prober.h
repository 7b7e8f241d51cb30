#pragma once

#include "platform/tcp_prober.h"

namespace vorn {

// One plain non-blocking connect, watched by the event loop, so that the operating
// system's own error code (such as "connection refused") comes back unchanged.
class SocketTcpProber : public TcpProber {
public:
    QCoro::Task<TcpProbeResult> probe(QString host, quint16 port) override;
};

}  // namespace vorn
