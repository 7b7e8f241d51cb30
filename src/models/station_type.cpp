/*
 * Keeps the fixed facts about each station in one table and answers every lookup from it. Going
 * from a type to its texts or icon uses the enum value as the row index, while going from an id to
 * a type searches the rows. The table must therefore list the stations in the enum's order.
 */
#include "models/station_type.h"

namespace vorn {

namespace {

// Holds plain pointers to string literals so that the table can be constexpr; QStrings are made
// only when a caller asks.
struct StationInfo {
    StationType type;
    // Matched and converted as Latin-1, so it has to stay plain ASCII.
    const char* id;
    const char* label;
    const char* description;
    char16_t icon;
};

// clang-format off
constexpr StationInfo kStations[] = {
    {StationType::host, "host", "Host Station",
     "Check-in desk for verifying registrations and walk-ins.", u'\ue174'},          // how_to_reg
    {StationType::kiosk, "kiosk", "Self Check-In",
     "Unattended self-service screen where guests check themselves in or sign up.", u'\ue913'},  // touch_app
    {StationType::elf, "elf", "Elf Station",
     "Optional greeting station between check-in and camera.", u'\uea1d'},          // emoji_people
    {StationType::camera, "camera", "Camera Station",
     "Photography queue with register + capture.", u'\ue412'},                      // photo_camera
    {StationType::preview, "preview", "Preview Station",
     "Photo selection station where customers review images.", u'\ue413'},          // photo_library
    {StationType::checkout, "checkout", "Checkout Station",
     "Payment and order processing. Final step.", u'\uf17e'},                       // point_of_sale
    {StationType::overview, "overview", "Overview",
     "Real-time event statistics and queue depths.", u'\ue871'},                    // dashboard
    {StationType::entitlements, "entitlements", "Entitlements",
     "Look up and grant customers their photo entitlements.", u'\ue8b1'},           // redeem
    {StationType::santa, "santa", "Santa Display",
     "Information display for the photographer.", u'\ue333'},                       // tv
    {StationType::customerData, "customer_data", "Customer Data",
     "Floating always-on-top panel showing the full order of the customer just handed off at "
     "checkout \u2014 so the big package list stays visible after the POS window closes.",
     u'\ue85e'},                                                                    // assignment_ind
};
// clang-format on

const StationInfo& info(StationType type)
{
    // Row n must describe enum value n: kiosk is 1 and reads the second row. A new station needs
    // its row at the same position as its enumerator, or later stations get each other's texts.
    return kStations[static_cast<int>(type)];
}

}  // namespace

const QList<StationType>& allStationTypes()
{
    // Built once, on the first call, so the returned reference stays valid for later callers. The
    // list follows the table's order.
    static const QList<StationType> all = [] {
        QList<StationType> list;
        for (const auto& s : kStations) {
            list.append(s.type);
        }
        return list;
    }();
    return all;
}

QString stationId(StationType type)
{
    return QString::fromLatin1(info(type).id);
}

QString stationLabel(StationType type)
{
    return QString::fromUtf8(info(type).label);
}

QString stationDescription(StationType type)
{
    // Descriptions may go beyond ASCII: the dash in the customerData text takes three bytes in
    // UTF-8 and would become three characters if read as Latin-1.
    return QString::fromUtf8(info(type).description);
}

char16_t stationIcon(StationType type)
{
    return info(type).icon;
}

std::optional<StationType> stationTypeFromId(const QString& id)
{
    // Compares the ids themselves, so case and underscores count: "customer_data" is found,
    // "customerData" and "Host" are not. The type comes from the row, not from its position.
    for (const auto& s : kStations) {
        if (id == QLatin1String(s.id)) {
            return s.type;
        }
    }
    return std::nullopt;
}

}  // namespace vorn
