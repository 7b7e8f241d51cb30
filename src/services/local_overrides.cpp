/*
 * Loads and saves settings as one preference entry per field. Optional fields tell unset from set
 * by an absent or present entry, while the others fall back to the struct's defaults when no entry
 * exists. Loading and saving share the key constants, so a renamed key leaves values stored under
 * the old one unread.
 */
#include "services/local_overrides.h"

#include "platform/preferences.h"

namespace vorn {

namespace {

const QString kShowSchedule = QStringLiteral("override_show_schedule");
const QString kShowWalkIn = QStringLiteral("override_show_walkin");
const QString kThemeId = QStringLiteral("override_theme_id");
const QString kIdleEnabled = QStringLiteral("idle_enabled");
const QString kIdleTimeout = QStringLiteral("idle_timeout_minutes");
const QString kIdleTransition = QStringLiteral("idle_transition");
const QString kEmergencyOps = QStringLiteral("emergency_ops_enabled");
const QString kMessagingOps = QStringLiteral("messaging_ops_enabled");

// Removing the entry is what stores "unset": if a timeout of 5 were saved and then cleared, merely
// skipping the write would leave the 5 for load to find.
template <typename T, typename Write>
void writeOptional(Preferences& p, const QString& key, const std::optional<T>& value, Write write)
{
    if (value) {
        write(key, *value);
    } else {
        p.remove(key);
    }
}

}  // namespace

LocalOverrides LocalOverrides::load(const Preferences& p)
{
    LocalOverrides o;
    o.showSchedule = p.boolean(kShowSchedule);
    o.showWalkIn = p.boolean(kShowWalkIn);
    o.themeId = p.text(kThemeId);
    // The field still holds its default here, so value_or falls back to exactly that.
    o.idleEnabled = p.boolean(kIdleEnabled).value_or(o.idleEnabled);
    o.idleTimeoutMinutes = p.integer(kIdleTimeout);
    o.idleTransition = p.text(kIdleTransition).value_or(o.idleTransition);
    o.emergencyOpsEnabled = p.boolean(kEmergencyOps).value_or(o.emergencyOpsEnabled);
    o.messagingOpsEnabled = p.boolean(kMessagingOps).value_or(o.messagingOpsEnabled);
    return o;
}

void LocalOverrides::save(Preferences& p) const
{
    const auto setBool = [&p](const QString& k, bool v) { p.setBoolean(k, v); };
    writeOptional(p, kShowSchedule, showSchedule, setBool);
    writeOptional(p, kShowWalkIn, showWalkIn, setBool);
    writeOptional(p, kThemeId, themeId, [&p](const QString& k, const QString& v) { p.setText(k, v); });
    // Written even when equal to the default, so after one save a default changed in the struct no
    // longer takes effect for this entry.
    p.setBoolean(kIdleEnabled, idleEnabled);
    writeOptional(p, kIdleTimeout, idleTimeoutMinutes,
                  [&p](const QString& k, qint64 v) { p.setInteger(k, v); });
    p.setText(kIdleTransition, idleTransition);
    p.setBoolean(kEmergencyOps, emergencyOpsEnabled);
    p.setBoolean(kMessagingOps, messagingOpsEnabled);
}

}  // namespace vorn
