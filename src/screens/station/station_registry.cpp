#include "screens/station/station_registry.h"

#include "stations/camera_station.h"
#include "stations/checkout_station.h"
#include "stations/customer_data_station.h"
#include "stations/elf_station.h"
#include "stations/entitlements_station.h"
#include "stations/host_station.h"
#include "stations/kiosk_station.h"
#include "stations/overview_station.h"
#include "stations/preview_station.h"
#include "stations/santa_station.h"

#include <utility>

namespace vorn {

namespace {

template <typename Station>
QWidget* make(AppState& state)
{
    return new Station(state);
}

// One row per station job that has a screen. A new station adds its row here,
// and the frame shows it from then on.
constexpr std::pair<StationType, StationFactory> kStations[] = {
    {StationType::host, &make<HostStation>},
    {StationType::kiosk, &make<KioskStation>},
    {StationType::elf, &make<ElfStation>},
    {StationType::camera, &make<CameraStation>},
    {StationType::preview, &make<PreviewStation>},
    {StationType::checkout, &make<CheckoutStation>},
    {StationType::overview, &make<OverviewStation>},
    {StationType::entitlements, &make<EntitlementsStation>},
    {StationType::santa, &make<SantaStation>},
    {StationType::customerData, &make<CustomerDataStation>},
};

}  // namespace

StationFactory stationFactory(StationType type)
{
    for (const auto& [listed, factory] : kStations) {
        if (listed == type) {
            return factory;
        }
    }
    return nullptr;
}

}  // namespace vorn
