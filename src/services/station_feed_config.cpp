// The configuration poll: the Core's station configuration, the theme, the
// package catalog, the entitlement settings, then the idle pictures.

#include "services/backend_guard.h"
#include "services/connection.h"
#include "services/detached.h"
#include "services/device_settings.h"
#include "services/station_feed.h"
#include "services/theme_state.h"
#include "services/timed_requests.h"

namespace vorn {

QCoro::Task<> StationFeed::loadConfig()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    // Every step has its own time limit: a Core that holds these requests must
    // neither stall the connection check that waits for them nor pile up requests
    // from one minute to the next.
    const Millis limit = timings_.requestLimit;
    std::optional<StationConfig> config;
    std::optional<QString> pairingDemand;
    try {
        TimedRequests requests(limit);
        auto stations = requests.start([&] { return backend->getConfigStations(); });
        auto sections = requests.start([&] { return backend->getConfigSections(); });
        auto fields = requests.start([&] { return backend->getConfigFields(); });
        const StationSettings stationSettings = co_await std::move(stations);
        const SectionVisibility visibility = co_await std::move(sections);
        const FieldConfig fieldConfig = co_await std::move(fields);
        config = StationConfig::join(stationSettings, visibility, fieldConfig);
    } catch (const PairingRequiredException& demand) {
        pairingDemand = demand.message();
    } catch (const BackendError&) {
        // The configuration in force stays.
    } catch (const JsonError&) {
    }
    // A backend replaced meanwhile has its own load; this one stops here.
    if (!guard) {
        co_return;
    }
    if (pairingDemand) {
        co_await connection_.markNeedsPairing(backend, *pairingDemand);
        co_return;
    }
    // A minute's poll usually brings what is held: no screen redraws for it.
    if (config && *config != data_.config) {
        data_.config = std::move(*config);
        notify();
    }

    // Local Mode has no theme: the one kept from the Core stays.
    if (settings_.lanSyncEnabled()) {
        co_await theme_.load();
        if (!guard) {
            co_return;
        }
    }

    std::optional<std::optional<CatalogData>> catalog;
    try {
        TimedRequests requests(limit);
        auto asked = requests.start([&] { return backend->getCatalog(); });
        catalog = co_await std::move(asked);
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    if (!guard) {
        co_return;
    }
    if (catalog && *catalog != data_.catalog) {
        data_.catalog = std::move(*catalog);
        notify();
    }

    std::optional<EntitlementConfig> entitlements;
    try {
        TimedRequests requests(limit);
        auto asked = requests.start([&] { return backend->getConfigEntitlements(); });
        entitlements = co_await std::move(asked);
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    if (!guard) {
        co_return;
    }
    if (entitlements && *entitlements != data_.entitlementConfig) {
        data_.entitlementConfig = std::move(*entitlements);
        notify();
    }

    // A device the Core wants paired again asks it for nothing until it is.
    if (const auto session = connection_.coreSession();
        session && !connection_.status().needsPairing) {
        detach(theme_.syncIdleImages(*session), "the idle picture sync");
    }
}

}  // namespace vorn
