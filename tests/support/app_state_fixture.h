/*
 * Builds test states by assigning AppState fields directly, past whatever logic normally sets
 * them. Each setter overwrites one field and returns the fixture, so calls chain in any order;
 * nothing is checked for consistency between fields. The setters announce nothing, so a test that
 * has observers attached ends its chain with notify().
 */
#pragma once

#include "services/app_state.h"

namespace vorn {

// Puts an AppState into a chosen shape without a Core, for tests and the gallery.
class AppStateFixture {
public:
    // Keeps a reference and makes no copy, so the state must outlive the fixture. Fields not set
    // through the fixture keep the values they already had.
    explicit AppStateFixture(AppState& state) : s_(state) {}

    AppStateFixture& preferencesLoaded(bool v = true) { s_.preferencesLoaded_ = v; return *this; }
    AppStateFixture& appMode(std::optional<AppMode> m) { s_.appMode_ = m; return *this; }
    // An absent value and an empty string are different states here: std::nullopt clears the
    // field, while QString() leaves it holding an empty string.
    AppStateFixture& serverUrl(std::optional<QString> u) { s_.serverUrl_ = std::move(u); return *this; }
    AppStateFixture& station(std::optional<StationType> t) { s_.stationType_ = t; return *this; }
    AppStateFixture& connected(bool v) { s_.connected_ = v; return *this; }
    AppStateFixture& lanSyncEnabled(bool v) { s_.lanSyncEnabled_ = v; return *this; }
    AppStateFixture& needsPairing(bool v) { s_.needsPairing_ = v; return *this; }
    AppStateFixture& errorText(std::optional<QString> t) { s_.errorText_ = std::move(t); return *this; }
    AppStateFixture& eventName(std::optional<QString> t) { s_.eventName_ = std::move(t); return *this; }
    AppStateFixture& locationName(std::optional<QString> t) { s_.locationName_ = std::move(t); return *this; }
    AppStateFixture& autoConnect(bool v) { s_.autoConnect_ = v; return *this; }
    AppStateFixture& failureCause(CoreFailureCause c) { s_.failureCause_ = c; return *this; }
    AppStateFixture& watchdogReachable(bool v) { s_.watchdogReachable_ = v; return *this; }
    AppStateFixture& relaunching(bool v) { s_.relaunching_ = v; return *this; }
    AppStateFixture& relaunchError(std::optional<QString> t) { s_.relaunchError_ = std::move(t); return *this; }
    AppStateFixture& pairingError(std::optional<QString> t) { s_.pairingError_ = std::move(t); return *this; }
    AppStateFixture& cloudStatus(std::optional<CloudStatus> c) { s_.cloudStatus_ = std::move(c); return *this; }
    AppStateFixture& theme(std::optional<ServerTheme> t) { s_.theme_ = std::move(t); return *this; }
    AppStateFixture& themeCatalog(QList<ServerTheme> c) { s_.themeCatalog_ = std::move(c); return *this; }
    AppStateFixture& config(StationConfig c) { s_.config_ = std::move(c); return *this; }
    AppStateFixture& overrides(LocalOverrides o) { s_.overrides_ = std::move(o); return *this; }
    AppStateFixture& schedule(std::optional<ScheduleData> d) { s_.schedule_ = std::move(d); return *this; }
    AppStateFixture& queue(QList<Registration> q) { s_.queue_ = std::move(q); return *this; }
    AppStateFixture& idleImages(QStringList paths) { s_.idleImages_ = std::move(paths); return *this; }
    // Shares ownership with the test, which can keep its own pointer to the service; a null
    // pointer leaves the state without one.
    AppStateFixture& api(std::shared_ptr<ApiService> a) { s_.api_ = std::move(a); return *this; }
    AppStateFixture& registrations(QList<Registration> r) { s_.registrations_ = std::move(r); return *this; }
    AppStateFixture& overview(std::optional<OverviewStats> o) { s_.overview_ = o; return *this; }
    AppStateFixture& entitlementConfig(EntitlementConfig c) { s_.entitlementConfig_ = std::move(c); return *this; }

    // Returns void, so it can only end a chain. Calling it once after all setters lets observers
    // see the finished combination instead of a half-built one.
    void notify() { s_.notify(); }

private:
    AppState& s_;
};

}  // namespace vorn
