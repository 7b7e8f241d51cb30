/*
 * Checks the pure functions behind the reservation sheet: the time it proposes, the request body
 * it sends and the capitals it sets while typing. No widget is opened, so each case is plain input
 * and output.
 */
#include "screens/schedule/reservation_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct InitialTimeCase {
    QTime now;
    QTime expected;
};

// The proposal is five minutes from now with the minutes rounded down to a multiple of five and
// the hour then held to 9 to 16. 8:47 gives 8:52, then 8:50, then 9:50; 16:57 gives 17:00 and so
// 16:00.
class InitialReservationTime : public ::testing::TestWithParam<InitialTimeCase> {};

TEST_P(InitialReservationTime, FiveMinutesOnHeldToTheDayRoundedDown)
{
    const QDate today(2026, 12, 16);
    const QDateTime at = initialReservationTime(QDateTime(today, GetParam().now));
    EXPECT_EQ(at.date(), today);
    EXPECT_EQ(at.time(), GetParam().expected) << GetParam().now.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialReservationTime,
    ::testing::Values(InitialTimeCase{{8, 47}, {9, 50}}, InitialTimeCase{{17, 30}, {16, 35}},
                      InitialTimeCase{{12, 3}, {12, 5}}, InitialTimeCase{{12, 4, 59}, {12, 5}},
                      InitialTimeCase{{16, 57}, {16, 0}}, InitialTimeCase{{9, 55}, {10, 0}},
                      // Past midnight the hour wraps; the date stays today.
                      InitialTimeCase{{23, 58}, {9, 0}}, InitialTimeCase{{0, 0}, {9, 5}}));

// Comparing the dumped text makes the key order part of the check, along with the trimmed name and
// a time without any offset.
TEST(ReservationModel, BodyInTheCoresOrderWithALocalTimeAndMilliseconds)
{
    const std::optional<Json> body =
        reservationBody(QStringLiteral("  Ada "), QStringLiteral("Lovelace"), 3,
                        QDateTime(QDate(2025, 12, 20), QTime(14, 30)));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->dump(), R"({"first_name":"Ada","last_name":"Lovelace","group_size":3,)"
                            R"("source_type":1,"reservation_time":"2025-12-20T14:30:00.000"})");
}

TEST(ReservationModel, BothNamesAreNeeded)
{
    const QDateTime at(QDate(2025, 12, 20), QTime(9, 0));
    EXPECT_FALSE(reservationBody({}, QStringLiteral("Lovelace"), 1, at));
    EXPECT_FALSE(reservationBody(QStringLiteral("Ada"), QStringLiteral("   "), 1, at));
}

// The number is the cursor position after typing, so 6 in "Mary a" points just behind the "a", and
// the blank before that letter makes it a word start.
TEST(ReservationModel, ALetterTypedAtTheStartOfAWordIsCapitalised)
{
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("a"), 1), "A");
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("Mary a"), 6), "Mary A");
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("Ma"), 2), "Ma") << "inside a word";
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("é"), 1), QString::fromUtf8("É"));
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("Mary 2"), 6), "Mary 2");
    EXPECT_EQ(capitalizeTypedWordStart(QStringLiteral("a"), 0), "a") << "nothing typed";
}

}  // namespace
