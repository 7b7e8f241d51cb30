#include "platform/adapters/atspi_announcer.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace vorn {

namespace {

// The (so) pair AT-SPI events end with: the bus name and path of the application.
struct AtSpiReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AtSpiReference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtSpiReference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

}  // namespace

}  // namespace vorn

Q_DECLARE_METATYPE(vorn::AtSpiReference)

namespace vorn {

void announceOnAtSpi(QWidget* widget, const QString& text)
{
    if (!QAccessible::isActive()) {
        return;
    }
    // Qt's bridge names its connection to the accessibility bus "a11y"; an event
    // from any other connection would name an object no reader can find.
    const QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* source = QAccessible::queryAccessibleInterface(widget);
    if (!bus.isConnected() || !source) {
        return;
    }
    [[maybe_unused]] static const QMetaType registered = qDBusRegisterMetaType<AtSpiReference>();

    // The bridge's path for an object is its accessibility id below this prefix.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(source));
    QDBusMessage event = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"));
    constexpr int polite = 1;  // ATSPI_LIVE_POLITE: after what is being said
    const AtSpiReference application{
        bus.baseService(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    event << QString() << polite << 0 << QVariant::fromValue(QDBusVariant(text))
          << QVariant::fromValue(application);
    bus.send(event);
}

}  // namespace vorn
