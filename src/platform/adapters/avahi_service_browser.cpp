#include "platform/adapters/avahi_service_browser.h"

#include "platform/adapters/avahi_qt_poll.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace vorn {

// One browse of one service type: the Avahi client, its browser and resolvers, and
// what the browse has seen so far.
class AvahiServiceBrowser::Session {
public:
    Session(AvahiServiceBrowser* owner, QByteArray type) : owner_(owner), type_(std::move(type))
    {
        connectClient();
    }
    ~Session() { releaseClient(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void resolve(const QString& name);

private:
    // Where one announcement of a service was seen.
    struct Instance {
        AvahiIfIndex interface;
        AvahiProtocol protocol;
        QByteArray domain;
        bool operator==(const Instance&) const = default;
    };

    static void onClientState(AvahiClient* client, AvahiClientState state, void* self);
    static void onBrowse(::AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiBrowserEvent event, const char* name, const char*, const char* domain,
                         AvahiLookupResultFlags, void* self);
    static void onResolve(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                          AvahiResolverEvent event, const char* name, const char*, const char*,
                          const char* hostName, const AvahiAddress* address, uint16_t port,
                          AvahiStringList*, AvahiLookupResultFlags, void* self);

    void connectClient();
    void releaseClient();
    void reconnect();
    void browse(AvahiClient* client);
    void added(const QString& name, const Instance& instance);
    void removed(const QString& name, const Instance& instance);
    void settled();
    // Runs `notify` on the next turn of the event loop, unless this session has ended
    // by then; the context object is the session's `alive_` guard.
    template <typename Notify>
    void post(Notify notify);

    AvahiServiceBrowser* owner_;
    QByteArray type_;
    AvahiQtPoll poll_;
    AvahiClient* client_ = nullptr;
    ::AvahiServiceBrowser* browser_ = nullptr;
    QHash<QString, AvahiServiceResolver*> resolvers_;
    QHash<QString, QList<Instance>> instances_;
    // Services known before the daemon went away, until it has announced them again.
    QSet<QString> unconfirmed_;
    // Dies with the session, taking every queued notification with it.
    QObject alive_;
};

void AvahiServiceBrowser::Session::connectClient()
{
    int error = 0;
    // With NO_FAIL a daemon that is not running yet does not fail the client: it waits
    // for the daemon and reports RUNNING once it is there.
    client_ = avahi_client_new(poll_.api(), AVAHI_CLIENT_NO_FAIL, &onClientState, this, &error);
}

void AvahiServiceBrowser::Session::releaseClient()
{
    for (AvahiServiceResolver* resolver : std::as_const(resolvers_)) {
        avahi_service_resolver_free(resolver);
    }
    resolvers_.clear();
    if (browser_ != nullptr) {
        avahi_service_browser_free(browser_);
        browser_ = nullptr;
    }
    if (client_ != nullptr) {
        avahi_client_free(client_);
        client_ = nullptr;
    }
}

void AvahiServiceBrowser::Session::reconnect()
{
    for (auto it = instances_.cbegin(); it != instances_.cend(); ++it) {
        unconfirmed_.insert(it.key());
    }
    instances_.clear();
    releaseClient();
    connectClient();
}

void AvahiServiceBrowser::Session::onClientState(AvahiClient* client, AvahiClientState state,
                                                 void* self)
{
    auto* session = static_cast<Session*>(self);
    if (state == AVAHI_CLIENT_S_RUNNING) {
        // The client comes as an argument: this can run inside avahi_client_new,
        // before client_ is set.
        session->browse(client);
    } else if (state == AVAHI_CLIENT_FAILURE && client == session->client_) {
        // The daemon or the bus went away. A client cannot be freed inside its own
        // callback, so a new one, waiting for the daemon, is made from the event loop.
        QTimer::singleShot(0, &session->alive_, [session] { session->reconnect(); });
    }
}

void AvahiServiceBrowser::Session::browse(AvahiClient* client)
{
    if (browser_ != nullptr) {
        return;
    }
    browser_ =
        avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.constData(),
                                  nullptr, static_cast<AvahiLookupFlags>(0), &onBrowse, this);
}

void AvahiServiceBrowser::Session::onBrowse(::AvahiServiceBrowser*, AvahiIfIndex interface,
                                            AvahiProtocol protocol, AvahiBrowserEvent event,
                                            const char* name, const char*, const char* domain,
                                            AvahiLookupResultFlags, void* self)
{
    auto* session = static_cast<Session*>(self);
    switch (event) {
        case AVAHI_BROWSER_NEW:
            session->added(QString::fromUtf8(name), {interface, protocol, QByteArray(domain)});
            break;
        case AVAHI_BROWSER_REMOVE:
            session->removed(QString::fromUtf8(name), {interface, protocol, QByteArray(domain)});
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
            session->settled();
            break;
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
        case AVAHI_BROWSER_FAILURE:
            // A failed browse reports nothing more; a daemon that comes back gets a new one.
            break;
    }
}

void AvahiServiceBrowser::Session::added(const QString& name, const Instance& instance)
{
    QList<Instance>& seen = instances_[name];
    if (seen.contains(instance)) {
        return;
    }
    seen.append(instance);
    if (seen.size() == 1) {
        unconfirmed_.remove(name);
        post([name](AvahiServiceBrowser* b) { Q_EMIT b->serviceFound(name); });
    }
}

void AvahiServiceBrowser::Session::removed(const QString& name, const Instance& instance)
{
    const auto it = instances_.find(name);
    if (it == instances_.end()) {
        return;
    }
    it->removeAll(instance);
    if (!it->isEmpty()) {
        return;
    }
    instances_.erase(it);
    if (AvahiServiceResolver* resolver = resolvers_.take(name)) {
        avahi_service_resolver_free(resolver);
    }
    post([name](AvahiServiceBrowser* b) { Q_EMIT b->serviceLost(name); });
}

void AvahiServiceBrowser::Session::settled()
{
    for (const QString& name : std::as_const(unconfirmed_)) {
        post([name](AvahiServiceBrowser* b) { Q_EMIT b->serviceLost(name); });
    }
    unconfirmed_.clear();
}

void AvahiServiceBrowser::Session::resolve(const QString& name)
{
    const auto it = instances_.constFind(name);
    if (client_ == nullptr || it == instances_.cend() || resolvers_.contains(name)) {
        return;
    }
    // An IPv4 announcement is preferred: its address is the one the app uses when the
    // host name is missing.
    const QList<Instance>& seen = *it;
    const auto ipv4 = std::find_if(seen.cbegin(), seen.cend(), [](const Instance& i) {
        return i.protocol == AVAHI_PROTO_INET;
    });
    const Instance& chosen = ipv4 != seen.cend() ? *ipv4 : seen.constFirst();
    AvahiServiceResolver* resolver = avahi_service_resolver_new(
        client_, chosen.interface, chosen.protocol, name.toUtf8().constData(), type_.constData(),
        chosen.domain.constData(), AVAHI_PROTO_UNSPEC, static_cast<AvahiLookupFlags>(0), &onResolve,
        this);
    if (resolver != nullptr) {
        resolvers_.insert(name, resolver);
    }
}

void AvahiServiceBrowser::Session::onResolve(AvahiServiceResolver* resolver, AvahiIfIndex,
                                             AvahiProtocol, AvahiResolverEvent event,
                                             const char* name, const char*, const char*,
                                             const char* hostName, const AvahiAddress* address,
                                             uint16_t port, AvahiStringList*,
                                             AvahiLookupResultFlags, void* self)
{
    auto* session = static_cast<Session*>(self);
    const QString serviceName = QString::fromUtf8(name);
    if (session->resolvers_.value(serviceName) == resolver) {
        session->resolvers_.remove(serviceName);
    }
    if (event == AVAHI_RESOLVER_FOUND) {
        ResolvedService service{serviceName, QString::fromUtf8(hostName), {}, port};
        if (address != nullptr) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(text, sizeof(text), address);
            service.addresses.append(QString::fromUtf8(text));
        }
        session->post([service](AvahiServiceBrowser* b) { Q_EMIT b->serviceResolved(service); });
    }
    // A resolver answers once. A failed one reports nothing; the next resolve request
    // tries again.
    avahi_service_resolver_free(resolver);
}

template <typename Notify>
void AvahiServiceBrowser::Session::post(Notify notify)
{
    QMetaObject::invokeMethod(
        &alive_, [owner = owner_, notify] { notify(owner); }, Qt::QueuedConnection);
}

AvahiServiceBrowser::AvahiServiceBrowser(QObject* parent) : ServiceBrowser(parent) {}

AvahiServiceBrowser::~AvahiServiceBrowser() = default;

void AvahiServiceBrowser::start(const QString& serviceType)
{
    session_.reset();
    session_ = std::make_unique<Session>(this, serviceType.toUtf8());
}

void AvahiServiceBrowser::stop()
{
    session_.reset();
}

void AvahiServiceBrowser::resolve(const QString& serviceName)
{
    if (session_) {
        session_->resolve(serviceName);
    }
}

}  // namespace vorn
