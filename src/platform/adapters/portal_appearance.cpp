/*
 * Decides whether the desktop is dark, first from the palette's window colour, then from the
 * portal's setting over D-Bus. The constructor subscribes to changes before it sends its read, so
 * a change in between is not missed. Both the reply and later signals go through setDark(), which
 * emits changed() only when the value flips.
 */
#include "platform/adapters/portal_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

namespace vorn {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants depending on its version.
uint schemeFrom(QVariant value)
{
    // A 1 wrapped twice takes two passes; a value that is no number ends as 0, which counts as not
    // dark.
    while (value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value.toUInt();
}

}  // namespace

PortalAppearance::PortalAppearance(QObject* parent) : Appearance(parent)
{
    // Read before the app applies its own palette, which would otherwise be
    // mistaken for the system's.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so this splits it in the middle.
    dark_ = window.lightness() < 128;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("Read"));
    read << kGroup << kKey;
    // The call does not block; on an error or after 2000 ms the palette's answer stands.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QVariant> reply = *w;
        if (!reply.isError()) {
            setDark(schemeFrom(reply.value()) == 1);
        }
        w->deleteLater();
    });
}

void PortalAppearance::onSettingChanged(const QString& group, const QString& key,
                                        const QDBusVariant& value)
{
    if (group == kGroup && key == kKey) {
        setDark(schemeFrom(value.variant()) == 1);
    }
}

void PortalAppearance::setDark(bool dark)
{
    if (dark != dark_) {
        // Set before the signal, so listeners that call isDark() see the new value.
        dark_ = dark;
        Q_EMIT changed();
    }
}

}  // namespace vorn
