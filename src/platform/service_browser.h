#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vorn {

// One DNS-SD service that a browser has resolved.
struct ResolvedService {
    QString name;
    QString hostName;      // may be empty, may end in a dot
    QStringList addresses; // in the order the network reported them
    int port = 0;
};

// Browses one DNS-SD service type. Found services are resolved on request; the
// browser reports them through its signals on the thread that owns it.
class ServiceBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts browsing `serviceType` (e.g. "_vorn-reg._tcp"); a running browse is
    // restarted.
    virtual void start(const QString& serviceType) = 0;
    virtual void stop() = 0;
    virtual void resolve(const QString& serviceName) = 0;

Q_SIGNALS:
    void serviceFound(const QString& name);
    void serviceResolved(const vorn::ResolvedService& service);
    void serviceLost(const QString& name);
};

}  // namespace vorn
