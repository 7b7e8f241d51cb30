#include "platform/adapters/socket_tcp_prober.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <optional>

namespace vorn {

namespace {

// Delivers one host lookup's result as a signal a coroutine can wait for.
class HostLookup : public QObject {
    Q_OBJECT
public:
    void start(const QString& host)
    {
        QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) { Q_EMIT done(info); });
    }

Q_SIGNALS:
    void done(const QHostInfo& info);
};

// Relays a notifier's activation as a plain signal. Awaiting the notifier's own
// signal binds a reference to null for its private tag argument when the signal
// is delivered through the event queue (undefined behaviour the sanitizer reports).
class Activation : public QObject {
    Q_OBJECT
public:
    explicit Activation(QSocketNotifier& notifier)
    {
        connect(&notifier, &QSocketNotifier::activated, this, [this] { Q_EMIT fired(); });
    }

Q_SIGNALS:
    void fired();
};

QCoro::Task<std::optional<QHostAddress>> addressOf(QString host)
{
    QHostAddress literal;
    if (literal.setAddress(host)) {
        co_return literal;
    }
    HostLookup lookup;
    auto done = qCoro(&lookup, &HostLookup::done);
    lookup.start(host);
    const QHostInfo info = co_await done;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        co_return std::nullopt;
    }
    co_return info.addresses().constFirst();
}

class SocketHandle {
public:
    explicit SocketHandle(int fd) : fd_(fd) {}
    ~SocketHandle()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

TcpProbeResult failed(int error)
{
    using Kind = TcpProbeResult::Kind;
    return {error == ETIMEDOUT ? Kind::timedOut : Kind::socketError, error};
}

// Starts a non-blocking connect; the result is 0 once connected, EINPROGRESS while it
// is under way, or the error.
int startConnect(int fd, const QHostAddress& address, quint16 port)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        static_assert(sizeof(bytes) == sizeof(in6->sin6_addr));
        std::memcpy(&in6->sin6_addr, &bytes, sizeof(bytes));
        // A link-local address names its interface as a number or by name.
        bool numeric = false;
        const uint scope = address.scopeId().toUInt(&numeric);
        in6->sin6_scope_id =
            numeric ? scope : QNetworkInterface::interfaceIndexFromName(address.scopeId());
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0) {
        return 0;
    }
    return errno;
}

}  // namespace

QCoro::Task<TcpProbeResult> SocketTcpProber::probe(QString host, quint16 port)
{
    using Kind = TcpProbeResult::Kind;
    const std::optional<QHostAddress> address = co_await addressOf(host);
    if (!address) {
        co_return TcpProbeResult{Kind::unresolved, 0};
    }
    if (address->protocol() != QAbstractSocket::IPv4Protocol &&
        address->protocol() != QAbstractSocket::IPv6Protocol) {
        co_return TcpProbeResult{Kind::otherFailure, 0};
    }
    const int family = address->protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET;
    const SocketHandle socket(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        co_return TcpProbeResult{Kind::otherFailure, errno};
    }

    const int started = startConnect(socket.get(), *address, port);
    if (started == 0) {
        co_return TcpProbeResult{Kind::opened, 0};
    }
    if (started != EINPROGRESS) {
        co_return failed(started);
    }

    // The socket turns writable when the attempt ends either way; SO_ERROR tells which.
    QSocketNotifier writable(socket.get(), QSocketNotifier::Write);
    Activation activation(writable);
    co_await qCoro(&activation, &Activation::fired);
    writable.setEnabled(false);
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
    }
    co_return error == 0 ? TcpProbeResult{Kind::opened, 0} : failed(error);
}

}  // namespace vorn

#include "socket_tcp_prober.moc"
