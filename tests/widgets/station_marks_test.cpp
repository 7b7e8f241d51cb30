// The station marks, badges and the queue card's content: colours read from
// marker texts, which pills and badges a customer gets, the tags' texts and the
// reservation time format.

#include "qt_printers.h"
#include "widgets/package_chip.h"
#include "widgets/package_swatch.h"
#include "widgets/queue_card.h"
#include "widgets/station_marks.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Null stands for a value that is absent, while "" gives an empty text that is present. The tests
// need both, since markers may lack a colour or hold an unreadable one.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// Fills in just the type and the two colours. A test that needs a label or a package name sets it
// on the result.
StationMarkerPayload marker(const char* type, const char* fill = nullptr,
                            const char* border = nullptr)
{
    StationMarkerPayload m;
    m.bookingType = QString::fromLatin1(type);
    m.fill = text(fill);
    m.border = text(border);
    return m;
}

// Three digits are doubled one by one, so "#abc" is AA BB CC. The "#" may be left out, and letters
// may be large or small.
TEST(HexColor, ReadsOnlyThreeOrSixHexDigits)
{
    const QColor aabbcc(0xAA, 0xBB, 0xCC);
    const struct {
        const char* input;
        std::optional<QColor> expected;
    } cases[] = {
        {"#abc", aabbcc},
        {"aabbcc", aabbcc},
        {"#AABBCC", aabbcc},
        {"#123456", QColor(0x12, 0x34, 0x56)},
        {"#AABBCCDD", std::nullopt},  // no alpha
        {"rgb(1,2,3)", std::nullopt},
        {" #aabbcc", std::nullopt},  // nothing is trimmed
        {"", std::nullopt},
        {"#", std::nullopt},
        {"##abc", std::nullopt},  // one "#" only
        {"#abcd", std::nullopt},
        {"#gg0000", std::nullopt},
        {"+12345", std::nullopt},  // six characters, not six digits
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexColor(text(c.input)), c.expected) << (c.input ? c.input : "null");
    }
    ASSERT_TRUE(hexColor(text("#abc")));
    // A colour read from a marker is fully opaque.
    EXPECT_EQ(hexColor(text("#abc"))->alpha(), 255);
}

// The border is tried first. An unreadable one such as "zzz" counts as absent and lets the fill
// take its place; if neither can be read there is no stripe.
TEST(MarkerStripe, BorderThenFillThenNothing)
{
    EXPECT_EQ(markerStripeColor(marker("standard", "#123456", "zzz")), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(markerStripeColor(marker("standard", "#123456", "#654321")),
              QColor(0x65, 0x43, 0x21));
    EXPECT_EQ(markerStripeColor(marker("vip", "nope", "zzz")), std::nullopt);
    EXPECT_EQ(markerStripeColor(std::nullopt), std::nullopt);
}

// The type is compared exactly, case included, so "VIP" and "Corporate" are treated like any other
// type. For those the badge has size zero and takes no room in a layout.
TEST(MarkerBooking, OnlyExactVipAndCorporateGetRingAndPill)
{
    const auto vipRing = markerRingDecoration(marker("vip"));
    ASSERT_TRUE(vipRing);
    EXPECT_EQ(vipRing->color, QColor(0xD9, 0xA6, 0x21));
    EXPECT_EQ(vipRing->width, 1.5);
    EXPECT_EQ(markerRingDecoration(marker("corporate"))->color, QColor(0x45, 0x82, 0xB5));

    for (const char* other : {"VIP", "Corporate", "standard", ""}) {
        EXPECT_EQ(markerRingDecoration(marker(other)), std::nullopt) << other;
        EXPECT_EQ(markPillFor(marker(other)), std::nullopt) << other;
        EXPECT_EQ(VipCorpBadge(marker(other)).sizeHint(), QSize(0, 0)) << other;
    }

    const auto vip = markPillFor(marker("vip"));
    ASSERT_TRUE(vip);
    EXPECT_EQ(vip->text, QStringLiteral("VIP"));
    EXPECT_EQ(vip->symbol, QStringLiteral("\u2605"));
    EXPECT_EQ(vip->ink, QColor(0x1C, 0x1C, 0x1E));

    StationMarkerPayload labelled = marker("corporate");
    // A label on the marker replaces the built-in word "Corporate"; without one the word is used,
    // as checked below.
    labelled.typeLabel = QStringLiteral("Acme Ltd");
    const auto corporate = markPillFor(labelled);
    ASSERT_TRUE(corporate);
    EXPECT_EQ(corporate->text, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(corporate->fill, QColor(0x3A, 0x6F, 0x9C));
    EXPECT_EQ(markPillFor(marker("corporate"))->text, QStringLiteral("Corporate"));
    EXPECT_GT(VipCorpBadge(labelled).sizeHint().width(), 0);
}

// Tabs and line breaks count as white space too, and the ends are trimmed. A blank or missing
// table gives an empty text, and its tag then takes no room.
TEST(BookingTable, WhiteSpaceRunsBecomeOneBlank)
{
    EXPECT_EQ(bookingTableText(QStringLiteral("  12   A ")), QStringLiteral("Table 12 A"));
    EXPECT_EQ(bookingTableText(QStringLiteral("7\t\nB")), QStringLiteral("Table 7 B"));
    EXPECT_EQ(bookingTableText(QStringLiteral("   ")), QString());
    EXPECT_EQ(bookingTableText(std::nullopt), QString());

    BookingTableTag blank(QStringLiteral("   "));
    EXPECT_EQ(blank.sizeHint(), QSize(0, 0));
    // Far too long for the tag, whose width is capped at 140.
    BookingTableTag longName(QString(200, u'x'));
    EXPECT_LE(longName.sizeHint().width(), 140);
}

// Blankness is tested on the trimmed text, but the text itself is added untrimmed. " 2 prints"
// therefore gives two blanks after the colon.
TEST(AddedPackages, IncludesShownOnlyWhenNotBlank)
{
    EXPECT_EQ(addedPackageText({QStringLiteral("Frame"), QStringLiteral("   ")}),
              QStringLiteral("+ Frame"));
    EXPECT_EQ(addedPackageText({QStringLiteral("Frame"), std::nullopt}), QStringLiteral("+ Frame"));
    EXPECT_EQ(addedPackageText({QStringLiteral("Deluxe"), QStringLiteral(" 2 prints")}),
              QStringLiteral("+ Deluxe:  2 prints"));

    AddedPackageTags tags({{QStringLiteral("A"), std::nullopt}, {QStringLiteral("B"), std::nullopt}});
    // Both short tags fit beside each other in 1000, so this is the height of one row to compare
    // the narrow case with.
    const int oneLine = tags.heightForWidth(1000);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(tags.heightForWidth(20), oneLine) << "narrow: the tags wrap";
    EXPECT_EQ(AddedPackageTags().sizeHint().height(), 0);
}

// Without codes the coin has size zero, so it leaves no gap in the row.
TEST(PromoCoin, ShownOnlyWithCodes)
{
    EXPECT_EQ(PromoCoin().sizeHint(), QSize(0, 0));
    EXPECT_EQ(PromoCoin({QStringLiteral("XMAS")}).sizeHint(), QSize(20, 16));
}

// The hour and minute are taken as written and never converted: 18:30 stays 6:30 PM whether "Z",
// "+01:00" or nothing follows. Hour 0 reads as 12 AM and hour 12 as 12 PM. A text without a date,
// or one that is no time, gives an empty result.
TEST(FormatTime, TwelveHourClockOfTheWrittenTime)
{
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"2025-12-15T00:07:00", "12:07 AM"},
        {"2025-12-15T12:00:00", "12:00 PM"},
        {"2025-12-15T13:45:00", "1:45 PM"},
        {"2025-12-15T09:05:00", "9:05 AM"},
        {"2025-12-15 11:30", "11:30 AM"},
        {"2025-12-15T18:30:00Z", "6:30 PM"},
        {"2025-12-15T18:30:00.000+01:00", "6:30 PM"},
        {"half past two", ""},
        {"14:30", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTime(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
    }
}

// The stripe has room for one colour, so the reasons are ranked: retake, test customer, marker.
// The test removes the current winner at each step to uncover the next. The badges are not ranked
// and appear together.
TEST(QueueCardContent, BadgesInOrderAndRetakeStripeFirst)
{
    Registration r;
    r.firstName = QStringLiteral("Ana");
    r.lastName = QStringLiteral("Test");
    r.code = QStringLiteral("__TEST__");
    r.isRetake = true;
    // This marker has a fill but no border, so its stripe will be the fill, green.
    r.stationMarker = marker("vip", "#00ff00");

    const QueueCardContent retakeTestVip = queueCardContent(r);
    EXPECT_EQ(retakeTestVip.stripe, QColor(0x58, 0x56, 0xD6)) << "retake wins";
    EXPECT_TRUE(retakeTestVip.retake);
    EXPECT_TRUE(retakeTestVip.test);
    ASSERT_TRUE(retakeTestVip.pill);
    EXPECT_EQ(retakeTestVip.pill->text, QStringLiteral("VIP"));

    r.isRetake = false;
    EXPECT_EQ(queueCardContent(r).stripe, QColor(0xFF, 0x95, 0x00)) << "then the test customer";
    r.code = QStringLiteral("A1");
    EXPECT_EQ(queueCardContent(r).stripe, QColor(0, 0xFF, 0)) << "then the marker";
    r.stationMarker.reset();
    EXPECT_EQ(queueCardContent(r).stripe, std::nullopt);
}

// The parts come in a fixed order, code, time, group and package, and a missing one takes its
// separator with it. The test code is not shown as a code, which leaves the first subtitle empty.
TEST(QueueCardContent, SubtitleJoinsThePartsThatExist)
{
    Registration walkIn;
    walkIn.code = QStringLiteral("__TEST__");
    const QueueCardContent empty = queueCardContent(walkIn);
    EXPECT_EQ(empty.subtitle, QString());
    EXPECT_TRUE(empty.walkIn);

    Registration booked;
    booked.code = QStringLiteral("K7Q2");
    booked.reservationTime = QStringLiteral("2025-12-15T14:00:00");
    booked.groupSize = 4;
    booked.stationMarker = marker("standard");
    booked.stationMarker->packageName = QStringLiteral("Gold");
    const QueueCardContent full = queueCardContent(booked);
    EXPECT_EQ(full.subtitle, QStringLiteral("K7Q2 \u00b7 2:00 PM \u00b7 Group of 4 \u00b7 Gold"));
    EXPECT_FALSE(full.walkIn);

    // Now three parts drop out: there is no code, "soon" cannot be read as a time, and a group of
    // one is not mentioned. The package remains without a leading dot.
    booked.code.reset();
    booked.reservationTime = QStringLiteral("soon");
    booked.groupSize = 1;
    EXPECT_EQ(queueCardContent(booked).subtitle, QStringLiteral("Gold"));
}

// A readable border is drawn 2 wide in its own colour. If it is missing or unreadable, a thin
// half-transparent grey outline keeps the fill visible against its surroundings.
TEST(PackageSwatch, OutlineFallsBackToFaintGrey)
{
    const auto both = swatchLookFor(marker("vip", "#112233", "#445566"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->fill, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(both->border, QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(both->borderWidth, 2);

    const auto fillOnly = swatchLookFor(marker("vip", "#112233", "nope"));
    ASSERT_TRUE(fillOnly);
    EXPECT_EQ(fillOnly->borderWidth, 1);
    // rgb() leaves the transparency out, so that is checked separately on the next line, with some
    // tolerance for the rounding of the stored alpha.
    EXPECT_EQ(fillOnly->border.rgb(), QColor(128, 128, 128).rgb());
    EXPECT_NEAR(fillOnly->border.alphaF(), 0.45, 0.01);

    const auto borderOnly = swatchLookFor(marker("vip", nullptr, "#445566"));
    ASSERT_TRUE(borderOnly);
    EXPECT_EQ(borderOnly->fill, std::nullopt) << "not filled";

    // With neither colour readable there is no swatch at all, and the widget takes no room.
    EXPECT_EQ(swatchLookFor(marker("vip", "x", "y")), std::nullopt);
    EXPECT_EQ(PackageSwatch(marker("vip", "x", "y")).sizeHint(), QSize(0, 0));
    EXPECT_EQ(PackageSwatch(marker("vip", "#112233")).sizeHint(), QSize(15, 10));
}

// The cap applies to long names; a short one keeps its natural, smaller width, and a chip without
// a name has size zero.
TEST(PackageChip, AtMost120Wide)
{
    EXPECT_EQ(PackageChip(QString(300, u'w')).sizeHint().width(), 120);
    EXPECT_LT(PackageChip(QStringLiteral("Gold")).sizeHint().width(), 120);
    EXPECT_EQ(PackageChip().sizeHint(), QSize(0, 0));
}

}  // namespace
