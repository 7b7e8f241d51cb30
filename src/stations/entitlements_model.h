#pragma once

#include "models/entitlements.h"
#include "models/registration.h"
#include "models/registration_search.h"
#include "models/station_config.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// --- The station's list ------------------------------------------------------------

// A customer has a photo code to look entitlements up by: a code that is not
// empty and not the test customers' marker.
bool hasEntitlementCode(const Registration& registration);
// The code, or "Walk-in — no photo code".
QString codeLine(const Registration& registration);
// A query worth fetching every day's registrations for: two characters or more.
bool searchesAllTime(const QString& query);
// The customers the station lists: the day's completed ones, or, while searching,
// the day's and then every day's registrations, each once, that match by name,
// code or e-mail.
QList<Registration> entitlementRows(const QString& query, const QList<Registration>& today,
                                    const QList<Registration>& allTime);
// The fields every day's registrations are searched by: not the phone.
inline constexpr RegistrationSearchIndex::Fields kEntitlementFields{.phone = false};
// The same as pointers into `today` and the list `allTime` indexes (made with
// kEntitlementFields), which must outlive them unchanged: what a station keeps of
// thousands of matches.
QList<const Registration*> entitlementMatches(const QString& query,
                                              const QList<Registration>& today,
                                              const RegistrationSearchIndex& allTime);

// --- The detail page ---------------------------------------------------------------

// What the detail page of one customer knows and shows.
struct EntitlementsDetail {
    bool loadingCounts = true;
    bool adding = false;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;
    qint64 available = 0;
    qint64 purchased = 0;
    qint64 used = 0;
    bool exists = false;
    qint64 sliderAmount = 1;
    // A load or an add failed: the add controls stay off until the page opens again.
    bool failed = false;

    // The add controls take presses.
    bool controlsEnabled() const { return !loadingCounts && !adding && !failed; }

    void startLoading();
    void loaded(const Entitlements& answer);
    // Refuses an amount of 0 or less with a message that leaves the controls
    // usable; answers whether it refused.
    bool refuseAmount(qint64 amount);
    void startAdding();
    void added(const Entitlements& answer, qint64 amount);
    // The request itself failed (no answer, or none that could be read).
    void unreachable();

    bool operator==(const EntitlementsDetail&) const = default;
};

// "Purchased 3 · Used 1", or "No entitlements on record yet".
QString countsLine(const EntitlementsDetail& detail);
// What assistive technology reads for the count box.
QString countsAccessibleText(const EntitlementsDetail& detail);
// "Added 5 entitlements." (no "s" for one).
QString addedMessage(qint64 amount);
// The preset amounts offered: the configured ones, or 1 when none are.
QList<qint64> presetAmounts(const EntitlementConfig& config);
QString presetLabel(qint64 amount);           // "+5"
QString presetAccessibleName(qint64 amount);  // "Add 5 entitlements"
// The slider runs from 0 to this: the configured maximum, at least 1.
qint64 sliderTop(const EntitlementConfig& config);

}  // namespace vorn
