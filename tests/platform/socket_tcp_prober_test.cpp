#include "platform/adapters/socket_tcp_prober.h"

#include "fake_core.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace vorn;
using namespace vorn::test;

namespace {

using Kind = TcpProbeResult::Kind;

TEST(SocketTcpProber, AListeningPortOpens)
{
    FakeCore core;
    core.start();
    SocketTcpProber prober;

    const TcpProbeResult result = QCoro::waitFor(prober.probe(core.host(), core.port()));

    EXPECT_EQ(result.kind, Kind::opened);
    // The probe only connects: no request reaches the server.
    EXPECT_TRUE(core.requests().isEmpty());
}

TEST(SocketTcpProber, AClosedPortReportsTheSystemsConnectionRefused)
{
    FakeCore core;
    core.start();
    const quint16 port = core.port();
    core.stop();
    SocketTcpProber prober;

    const TcpProbeResult result = QCoro::waitFor(prober.probe(QStringLiteral("127.0.0.1"), port));

    EXPECT_EQ(result.kind, Kind::socketError);
    EXPECT_EQ(result.osError, ECONNREFUSED);
    EXPECT_EQ(result.osError, 111);  // the code the connection diagnosis looks for on Linux
}

// A name that names no address is a computer that cannot be found, which the
// diagnosis tells staff as "host down".
TEST(SocketTcpProber, AHostThatCannotBeLookedUpIsReportedAsUnresolved)
{
    SocketTcpProber prober;
    // An empty name fails the lookup without asking any name server.
    const TcpProbeResult result = QCoro::waitFor(prober.probe(QString(), 8585));
    EXPECT_EQ(result.kind, Kind::unresolved);
}

}  // namespace
