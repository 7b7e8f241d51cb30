/*
 * Pins the station ids, their order and some of their labels, and checks the lookup from id back
 * to type. Joining the ids into one string makes a missing, added or moved station fail the same
 * comparison.
 */
#include "models/station_type.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(StationType, TenStationsInPickingOrder)
{
    QStringList ids;
    for (StationType t : allStationTypes()) {
        ids << stationId(t);
    }
    EXPECT_EQ(ids.join(u','), QStringLiteral("host,kiosk,elf,camera,preview,checkout,overview,"
                                             "entitlements,santa,customer_data"));
    EXPECT_EQ(stationLabel(StationType::kiosk), QStringLiteral("Self Check-In"));
    EXPECT_EQ(stationDescription(StationType::camera),
              QStringLiteral("Photography queue with register + capture."));
}

TEST(StationType, FromIdMatchesTheIdOnly)
{
    // The id is spelled differently from the enumerator customerData, and the match is
    // case-sensitive.
    EXPECT_EQ(stationTypeFromId(QStringLiteral("customer_data")), StationType::customerData);
    EXPECT_FALSE(stationTypeFromId(QStringLiteral("customerData")));
    EXPECT_FALSE(stationTypeFromId(QStringLiteral("Host")));
    EXPECT_FALSE(stationTypeFromId(QString()));
}
