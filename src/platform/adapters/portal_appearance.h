#pragma once

#include "platform/appearance.h"

#include <QDBusVariant>

namespace vorn {

// The system's light/dark setting on Linux: the XDG desktop portal's
// "color-scheme" (1 = prefer dark), followed as it changes. Without a portal the
// application palette the system gave at start-up decides.
class PortalAppearance : public Appearance {
    Q_OBJECT
public:
    explicit PortalAppearance(QObject* parent = nullptr);

    bool isDark() const override { return dark_; }

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setDark(bool dark);

    bool dark_ = false;
};

}  // namespace vorn
