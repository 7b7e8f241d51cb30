#include "models/registration.h"
#include "json/object_list_decoder.h"
#include "models/registration_fields.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

Json obj(std::string_view text)
{
    return json::parse(text);
}

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The ways the app reads a registration: one object from an nlohmann document
// (single answers, Local Mode), and an element of a big list read by the fast
// parser or, for a text it refuses, by nlohmann element by element. Every decoding
// case runs against each.
struct Decoder {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    Registration (*decode)(std::string_view object);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Decoder's namespace.
// Without it, a failure would print the struct's raw bytes.
void PrintTo(const Decoder& decoder, std::ostream* out)
{
    *out << decoder.name;
}

// The list parsers take arrays, so the object is wrapped in brackets. Its bytes are copied
// untouched, which keeps repeated keys and the exact spelling of numbers for the parser to deal
// with.
QByteArray listOf(std::string_view object)
{
    return "[" + QByteArray(object.data(), static_cast<qsizetype>(object.size())) + "]";
}

// Both list paths share this field reader. The object parameter is generic because each parser
// hands over its own object type.
const auto readInto = [](Registration& r, const auto& object) {
    registration_fields::readRegistration(r, object);
};

Registration fromDocument(std::string_view object)
{
    return Registration::fromJson(obj(object));
}

// An empty result means the fast parser refused the text. The failure is recorded before throwing
// because tests that expect a JsonError would otherwise take the refusal for a proper decoding
// error and pass.
Registration fromFastList(std::string_view object)
{
    const auto list = json::fastObjectList<Registration>(listOf(object), readInto);
    if (!list) {
        ADD_FAILURE() << "the fast parser refused " << object;
        throw JsonError("refused");
    }
    return list->at(0);
}

// Calls the element-by-element reader directly, so it is tested even for texts the fast parser
// accepts.
Registration fromStreamedList(std::string_view object)
{
    return json::streamedObjectList<Registration>(listOf(object), readInto).at(0);
}

const Decoder decoders[] = {
    {"Document", &fromDocument},
    {"FastList", &fromFastList},
    {"StreamedList", &fromStreamedList},
};

class RegistrationDecoding : public testing::TestWithParam<Decoder> {
protected:
    // Inside TEST_P bodies this member hides the free function reg() below, so the same call runs
    // the decoder under test there and the document path in plain TEST bodies.
    Registration reg(std::string_view text) const { return GetParam().decode(text); }
};

INSTANTIATE_TEST_SUITE_P(Decoders, RegistrationDecoding, testing::ValuesIn(decoders),
                         [](const auto& info) { return std::string(info.param.name); });

// For tests whose subject is the finished record; one decoder is enough there.
Registration reg(std::string_view text)
{
    return fromDocument(text);
}

TEST_P(RegistrationDecoding, OnlyIdTakesEveryDefault)
{
    // The id is the one required key. Defaults are not all empty or zero: the status becomes
    // "registered" and the group size 1. Two empty names still give a full name of one space.
    const Registration r = reg(R"({"id": 7})");
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.status, "registered");
    EXPECT_EQ(r.groupSize, 1);
    EXPECT_EQ(r.firstName, "");
    EXPECT_EQ(r.lastName, "");
    EXPECT_FALSE(r.isLate);
    EXPECT_FALSE(r.isRetake);
    EXPECT_EQ(r.sortOrder, 0);
    EXPECT_FALSE(r.stationMarker);
    EXPECT_FALSE(r.isQueueActive);  // absent: counts as started, not as false
    EXPECT_FALSE(r.code);
    EXPECT_FALSE(r.amountPrepaid);
    EXPECT_TRUE(r.addedPackages.isEmpty());
    EXPECT_TRUE(r.savings.isEmpty());
    EXPECT_EQ(r.createdDate(), "");
    EXPECT_EQ(r.fullName(), " ");
    EXPECT_FALSE(r.hasPromo());
}

TEST_P(RegistrationDecoding, NullMeansNotGivenForEveryKey)
{
    // Comparing whole records catches a null that leaves any trace in any compared field. The id
    // is left out of the rule: a null id makes the record unreadable.
    const Registration r = reg(R"({"id": 7, "sync_id": null, "code": null, "first_name": null,
        "group_size": null, "status": null, "is_late": null, "sort_order": null,
        "created_at": null, "structured_notes": null, "is_queue_active": null,
        "station_marker": null, "added_packages": null, "savings": null,
        "amount_prepaid": null, "event_id": null, "optin": null, "child_age": null})");
    EXPECT_EQ(r, reg(R"({"id": 7})"));
}

TEST_P(RegistrationDecoding, ReadsEveryField)
{
    // The keys from event_id to data_declined have no checks of their own below; this test shows
    // that they are accepted with these types. The unknown key holds a list to show that it is
    // skipped whatever its value.
    const Registration r = reg(R"({
        "id": 42, "sync_id": "bk_981", "code": "A-1042", "first_name": "Élodie",
        "last_name": "Nguyễn", "email": "elodie@example.org", "phone": "(555) 010-4477",
        "child_name": "Zoë 🎄", "postal_code": "H2X 1Y4", "street_address": "12 Rue Sainte",
        "date_of_birth": "2019-04-02", "age_range": "3-5", "group_size": 4,
        "optins": "{\"marketing\":true}", "notes": "twins", "order_text": "Gold x1",
        "promo_code": "JOY", "pet_type": "dog", "pet_breed": "corgi", "status": "checked_in",
        "reservation_time": "14:05", "is_late": true, "sort_order": -3, "is_retake": true,
        "created_at": "2026-12-16T09:41:00Z", "status_display": "With the elf",
        "structured_notes": {"Wish": "a red bike", "Allergy": "none"},
        "is_queue_active": false,
        "station_marker": {"booking_type": "vip", "type_label": "VIP+", "package_name": "Gold",
                           "fill": "#FFD700", "border": "#B8860B", "label": "x"},
        "added_packages": [{"label": "Gold", "includes": "3 prints", "qty": 1}],
        "booking_table": "T4", "savings": [{"code": "XMAS", "amount": "5.00", "label": "5 off"}],
        "amount_prepaid": 25,
        "event_id": 3, "source_type": 1, "child_wishlist": "bike", "child_age": "4",
        "elf_name": "Pip", "custom_fields": "{}", "current_station": "elf",
        "fastpass_status": "none", "updated_at": "2026-12-16T09:45:00Z", "optin": true,
        "fastpass": false, "email_uploaded": false, "userdata_uploaded": true,
        "text_uploaded": false, "data_declined": false, "not_a_known_key": [1, 2]
    })");
    EXPECT_EQ(r.id, 42);
    EXPECT_EQ(r.syncId, "bk_981");
    EXPECT_EQ(r.code, "A-1042");
    EXPECT_EQ(r.fullName(), q("Élodie Nguyễn"));
    EXPECT_EQ(r.childName, q("Zoë 🎄"));
    EXPECT_EQ(r.groupSize, 4);
    // This field is text that happens to contain JSON: the outer escapes are undone, but the
    // content is not parsed.
    EXPECT_EQ(r.optins, R"({"marketing":true})");
    EXPECT_EQ(r.status, "checked_in");
    // A status_display that was sent wins over the app's own name for "checked_in".
    EXPECT_EQ(r.statusText(), "With the elf");
    EXPECT_EQ(r.reservationTime, "14:05");
    EXPECT_TRUE(r.isLate);
    EXPECT_EQ(r.sortOrder, -3);
    EXPECT_TRUE(r.isRetake);
    EXPECT_EQ(r.createdDate(), "2026-12-16");
    const StructuredNotes notes = {{"Wish", "a red bike"}, {"Allergy", "none"}};
    EXPECT_EQ(r.structuredNotes, notes);  // in the order sent
    // Compared with false because the field is optional: EXPECT_FALSE would also pass if the value
    // were absent.
    EXPECT_EQ(r.isQueueActive, false);
    ASSERT_TRUE(r.stationMarker);
    EXPECT_TRUE(r.stationMarker->isVip());
    EXPECT_EQ(r.stationMarker->typeLabel, "VIP+");
    EXPECT_EQ(r.stationMarker->border, "#B8860B");
    ASSERT_EQ(r.addedPackages.size(), 1);
    EXPECT_EQ(r.addedPackages[0].includes, "3 prints");
    EXPECT_EQ(r.bookingTable, "T4");
    // The registration's own promo code comes first, then the codes from savings.
    EXPECT_EQ(r.promoCodes(), QStringList({"JOY", "XMAS"}));
    EXPECT_EQ(r.amountPrepaid, 25.0);
}

TEST_P(RegistrationDecoding, WrongTypeMakesTheRecordUnreadable)
{
    const std::vector<const char*> cases = {
        R"([])",
        R"({})",
        R"({"id": "7"})",
        R"({"id": 7.0})",
        R"({"id": null})",
        R"({"id": 9223372036854775808})",
        R"({"id": 7, "id": null})",
        R"({"id": 7, "first_name": "Ann", "first_name": 5})",
        R"({"id": 7, "group_size": -0.0})",
        R"({"id": 7, "first_name": 5})",
        R"({"id": 7, "email": false})",
        R"({"id": 7, "status": ["registered"]})",
        R"({"id": 7, "group_size": 2.5})",
        R"({"id": 7, "group_size": 2.0})",
        R"({"id": 7, "group_size": "2"})",
        R"({"id": 7, "sort_order": 1e2})",
        R"({"id": 7, "is_late": "true"})",
        R"({"id": 7, "is_queue_active": 1})",
        R"({"id": 7, "created_at": 20261216})",
        R"({"id": 7, "amount_prepaid": "12.50"})",
        R"({"id": 7, "structured_notes": {"Wish": "bike", "Age": 4}})",
        R"({"id": 7, "structured_notes": {"Wish": null}})",
        R"({"id": 7, "structured_notes": ["bike"]})",
        R"({"id": 7, "station_marker": {"booking_type": 1}})",
        R"({"id": 7, "station_marker": {"label": true}})",
        R"({"id": 7, "added_packages": [{"name": 5}]})",
        R"({"id": 7, "added_packages": [{"label": "Gold", "qty": "1"}]})",
        R"({"id": 7, "savings": [{"code": 5}]})",
        R"({"id": 7, "savings": [{"code": "X", "amount": true}]})",
        R"({"id": 7, "savings": [{"code": "X", "label": 5}]})",
        R"({"id": 7, "event_id": 1.5})",
        R"({"id": 7, "source_type": "1"})",
        R"({"id": 7, "child_age": 4})",
        R"({"id": 7, "custom_fields": {"a": 1}})",
        R"({"id": 7, "data_declined": "no"})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(reg(text), JsonError) << text;
    }
}

TEST_P(RegistrationDecoding, RepeatedKeysCountOnceWithTheLastValue)
{
    // A repeated key must be settled before its type is checked. The later null takes last_name
    // back to its default instead of leaving "Lee". In the notes, b keeps its first position but
    // takes the later "y". The package's final label is "Gold", so the numeric name beside it
    // causes no error.
    const Registration r = reg(R"({"id": 1, "first_name": "Bo", "first_name": "Ann",
        "last_name": "Lee", "last_name": null, "id": 2,
        "structured_notes": {"b": "x", "a": "x", "b": "y"},
        "station_marker": {"fill": "#000", "fill": "#fff", "booking_type": "vip"},
        "added_packages": [{"label": "", "label": "Gold", "name": 3}],
        "savings": [{"code": "ELF", "code": "JOY"}]})");
    EXPECT_EQ(r.id, 2);
    EXPECT_EQ(r.firstName, "Ann");
    EXPECT_EQ(r.lastName, "");
    const StructuredNotes notes = {{"b", "y"}, {"a", "x"}};  // at the first place
    EXPECT_EQ(r.structuredNotes, notes);
    ASSERT_TRUE(r.stationMarker);
    EXPECT_EQ(r.stationMarker->fill, "#fff");
    ASSERT_EQ(r.addedPackages.size(), 1);
    EXPECT_EQ(r.addedPackages[0].label, "Gold");  // the name is not read at all
    EXPECT_EQ(r.promoCodes(), QStringList({"JOY"}));

    // A value of the wrong type that a later one replaces is no error.
    const Registration replaced = reg(R"({"id": 1, "first_name": 5, "first_name": "Ann",
        "structured_notes": {"a": 1, "a": "x"}, "savings": [{"code": 1, "code": "JOY"}]})");
    EXPECT_EQ(replaced.firstName, "Ann");
    EXPECT_EQ(replaced.structuredNotes, StructuredNotes({{"a", "x"}}));
    EXPECT_EQ(replaced.promoCodes(), QStringList({"JOY"}));
}

TEST_P(RegistrationDecoding, NumbersAtTheEdges)
{
    // Both ends of the qint64 range must fit exactly. The amount is a double, so 1e-400, too small
    // to represent, becomes 0.
    const Registration r = reg(R"({"id": -0, "group_size": 9223372036854775807,
        "sort_order": -9223372036854775808, "amount_prepaid": 1e-400})");
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.groupSize, std::numeric_limits<qint64>::max());
    EXPECT_EQ(r.sortOrder, std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.amountPrepaid, 0.0);

    // This integer is too large for a qint64, but an amount is read as a double and accepts it.
    EXPECT_EQ(reg(R"({"id": 1, "amount_prepaid": 18446744073709551615})").amountPrepaid,
              18446744073709551615.0);
    EXPECT_EQ(reg(R"({"id": 1, "amount_prepaid": 7})").amountPrepaid, 7.0);
    const auto negativeZero = reg(R"({"id": 1, "amount_prepaid": -0.0})").amountPrepaid;
    ASSERT_TRUE(negativeZero);
    // -0.0 equals 0.0, so only the sign bit shows whether the parser kept the minus.
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(Registration, StatusDisplayNames)
{
    // Only exact wire names are translated; others are shown as they came. "completed" is
    // therefore unchanged although "complete" has a name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"registered", "Waiting"},  {"checked_in", "Checked In"}, {"elf_processed", "Elf Done"},
        {"photographed", "Camera"}, {"previewing", "Preview"},    {"checkout", "Checkout"},
        {"complete", "Complete"},   {"cancelled", "Cancelled"},   {"no_show", "No Show"},
        {"completed", "completed"}, {"paused", "paused"},         {"", ""},
    };
    for (const auto& [status, shown] : cases) {
        EXPECT_EQ(Registration::displayNameForStatus(q(status)), q(shown)) << status;
    }
    // A null status first becomes the default "registered", which is then shown as "Waiting".
    EXPECT_EQ(reg(R"({"id": 1, "status": null})").statusText(), "Waiting");
    EXPECT_EQ(reg(R"({"id": 1, "status": "no_show"})").statusText(), "No Show");
    EXPECT_EQ(reg(R"({"id": 1, "status": "paused"})").statusText(), "paused");
}

TEST_P(RegistrationDecoding, AddedPackagesKeepOnlyLabelledObjects)
{
    // A blank or non-text label falls back to the name, giving "Frame" and "Card". Entries with
    // neither, and entries that are not objects, are dropped without an error, so six entries
    // leave three.
    const Registration r = reg(R"({"id": 1, "added_packages": [
        {"label": "   ", "name": "Frame"}, {"name": null}, 12, "Gold",
        {"label": " Mug ", "includes": null}, {"label": 5, "name": "Card"}]})");
    ASSERT_EQ(r.addedPackages.size(), 3);
    EXPECT_EQ(r.addedPackages[0].label, "Frame");
    EXPECT_EQ(r.addedPackages[1].label, " Mug ");  // kept as the Core wrote it
    EXPECT_EQ(r.addedPackages[2].label, "Card");

    // A container of the wrong type counts as an empty list for these two keys, whereas
    // structured_notes sent as a list makes the record unreadable.
    EXPECT_TRUE(reg(R"({"id": 1, "added_packages": {"label": "Gold"}})").addedPackages.isEmpty());
    EXPECT_TRUE(reg(R"({"id": 1, "savings": "XMAS"})").savings.isEmpty());
}

TEST_P(RegistrationDecoding, PromoCodesAreTrimmedAndUniqueIgnoringCase)
{
    // Codes are compared after trimming and without regard to case, and the first spelling is
    // kept. "Joy25" thus absorbs "JOY25" and " joy25", the blank, null and non-object entries give
    // nothing, and "ELF" absorbs "elf".
    const Registration r = reg(R"({"id": 1, "promo_code": "  Joy25 ",
        "savings": [{"code": "JOY25"}, {"code": " joy25"}, {"code": "   "}, {"code": null},
                    {"code": "ELF"}, 3, {"code": "elf"}]})");
    EXPECT_EQ(r.promoCodes(), QStringList({"Joy25", "ELF"}));
    EXPECT_TRUE(r.hasPromo());

    // Ignoring case reaches beyond ASCII, so "ÉTÉ" and "été" are one code, but ß is not expanded
    // to SS, so the two street spellings stay separate.
    EXPECT_EQ(promoCodesFrom(std::nullopt, {{.code = q("Straße")}, {.code = q("STRASSE")}}),
              QStringList({q("Straße"), q("STRASSE")}));
    EXPECT_EQ(promoCodesFrom(q("ÉTÉ"), {{.code = q("été")}}), QStringList({q("ÉTÉ")}));
    EXPECT_TRUE(promoCodesFrom(q(" "), {}).isEmpty());
}

TEST(Registration, CreatedDateIsTheFirstTenCharacters)
{
    // The stamp is cut, not parsed: no time zone is applied, and a shorter text comes back whole.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2026-12-16T09:41:00-05:00", "2026-12-16"},
        {"2026-12-16", "2026-12-16"},
        {"2026-12", "2026-12"},
        {"", ""},
    };
    for (const auto& [stamp, date] : cases) {
        Registration r;
        r.createdAt = q(stamp);
        EXPECT_EQ(r.createdDate(), q(date)) << stamp;
    }
}

struct QueryCase {
    const char* query;
    bool matches;
};

TEST(Registration, MatchesQuery)
{
    // Fields are lowercased but the query is not, so callers must pass it in lower case: "ab-1"
    // finds the code while "AB" finds nothing. "odie sø" matches across the space between the
    // names. Accents count, so "elodie s" misses the name, and the e-mail has a dot where the
    // query has a space. Phone numbers are searched as written, with their punctuation. An empty
    // query matches.
    const Registration r = reg(R"({"id": 1, "first_name": "Élodie", "last_name": "Søren-李",
        "code": "AB-12", "email": "Elodie.S@Example.org", "phone": "+1 (555) 010-4477"})");
    const std::vector<QueryCase> cases = {
        {"élodie", true},      {"odie sø", true}, {"李", true},        {"ab-1", true},
        {"example.org", true}, {"555", true},     {"010-44", true},    {"Élodie", false},
        {"AB", false},         {"zed", false},    {"elodie s", false}, {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.matchesQuery(q(c.query)), c.matches) << c.query;
    }
    // Empty fields count as "": a query still finds the name.
    EXPECT_TRUE(reg(R"({"id": 2, "first_name": "Ann"})").matchesQuery(q("ann")));
    // With no phone or other text to search, a non-empty query must fail rather than match an
    // absent field.
    EXPECT_FALSE(reg(R"({"id": 2})").matchesQuery(q("555")));
}

TEST(Registration, TestCustomer)
{
    // The code must match exactly, in upper case, and a registration without a code is not a test
    // customer.
    EXPECT_TRUE(reg(R"({"id": 1, "code": "__TEST__"})").isTest());
    EXPECT_FALSE(reg(R"({"id": 1, "code": "__test__"})").isTest());
    EXPECT_FALSE(reg(R"({"id": 1})").isTest());
}

TEST_P(RegistrationDecoding, StationMarkerTakenOnlyFromAnObject)
{
    // A marker of another type is treated as absent, not as an error, and an object inside a list
    // is not unwrapped. Wrong types inside a real marker object do refuse the record.
    EXPECT_FALSE(reg(R"({"id": 1, "station_marker": "vip"})").stationMarker);
    EXPECT_FALSE(reg(R"({"id": 1, "station_marker": [{"booking_type": "vip"}]})").stationMarker);
    const auto marker = reg(R"({"id": 1, "station_marker": {"booking_type": null}})").stationMarker;
    ASSERT_TRUE(marker);
    // A null booking type becomes "standard", so an empty marker is still present but neither VIP
    // nor unset.
    EXPECT_EQ(marker->bookingType, "standard");
    EXPECT_FALSE(marker->isVip());

    StationMarkerPayload m;
    m.bookingType = q("corporate");
    EXPECT_TRUE(m.isCorporate());
    m.bookingType = q("VIP");
    EXPECT_FALSE(m.isVip());  // exact, case-sensitive
}

TEST_P(RegistrationDecoding, UnicodeSurvivesDecodingAndReencoding)
{
    // The same names written raw and as escapes, including a surrogate pair.
    const Registration raw = reg(R"({"id": 1, "first_name": "Zoë 🎅", "last_name": "圣诞"})");
    const Registration escaped =
        reg(R"({"id": 1, "first_name": "Zo\u00eb \ud83c\udf85", "last_name": "\u5723\u8bde"})");
    EXPECT_EQ(raw, escaped);
    EXPECT_EQ(raw.fullName(), q("Zoë 🎅 圣诞"));
    // QString counts UTF-16 units: three for Zoë, two for the emoji, two for the last name and two
    // spaces make nine.
    EXPECT_EQ(raw.fullName().size(), 9);  // the emoji is one surrogate pair
    // The length of 11 is given explicitly because the text contains a zero character, at which
    // fromUtf16 would otherwise stop.
    EXPECT_EQ(reg(R"({"id": 1, "notes": "a\u0000b\"\\\/\b\f\n\r\t"})").notes,
              QString::fromUtf16(u"a\0b\"\\/\b\f\n\r\t", 11));

    // Writes the names back out as JSON and reads them again. Only id and names were set in raw,
    // so the whole records can be compared.
    Json out = Json::object();
    out["id"] = 1;
    out["first_name"] = json::toStd(raw.firstName);
    out["last_name"] = json::toStd(raw.lastName);
    EXPECT_EQ(Registration::fromJson(json::parse(json::dump(out))), raw);
}

TEST(RegistrationList, DecodesEveryElementOrNone)
{
    const auto list = Registration::listFromJson(QByteArray(R"([{"id": 1}, {"id": 2}])"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].id, 2);
    EXPECT_TRUE(Registration::listFromJson(QByteArray("[]")).isEmpty());

    // Read element by element from the bytes, or from a parsed document: the same.
    const QByteArray body(R"([{"id": 1, "first_name": "Zoë", "station_marker": {"fill": "#fff"},
        "structured_notes": {"b": "2", "a": "1"}, "added_packages": [{"label": "Gold"}],
        "savings": [{"code": "JOY"}], "id": 3}, {"id": 2, "status": "complete"}])");
    const auto streamed = Registration::listFromJson(body);
    EXPECT_EQ(streamed, Registration::listFromJson(json::parse(body)));
    EXPECT_EQ(streamed[0].id, 3);  // a repeated key: the last one counts

    // One bad element refuses the entire list, so callers don't receive a partial one. The same
    // goes for a single object, null, a cut-off array and text that is not JSON.
    const std::vector<const char*> unreadable = {
        R"({"id": 1})",   R"(null)",   R"([{"id": 1}, 2])", R"([{"id": 1}, {"id": "2"}])",
        R"([{"id": 1},)", R"(<html>)",
    };
    for (const char* text : unreadable) {
        EXPECT_THROW(Registration::listFromJson(QByteArray(text)), JsonError) << text;
    }
}

TEST(RegistrationList, TextsTheFastParserRefusesReadAsNlohmannReadsThem)
{
    // Nested 1100 levels deep under an unknown key, so the depth alone is what the fast parser
    // objects to.
    std::string deep(1100, '[');
    deep.append(1100, ']');
    // The texts hold a UTF-8 byte order mark, a 30-digit number, the deep nesting and an integer
    // of 2^64. The check after the loop picks the number by its index, so keep it second.
    const std::vector<std::string> refused = {
        "\xEF\xBB\xBF[{\"id\": 1}]",
        R"([{"id": 1, "amount_prepaid": 123456789012345678901234567890}])",
        R"([{"id": 1, "unknown": )" + deep + "}]",
        R"([{"id": 1, "id": 18446744073709551616}])",
    };
    for (const std::string& text : refused) {
        const QByteArray body = QByteArray::fromStdString(text);
        // Makes sure each text really takes the fallback; if the fast parser accepted one, the
        // comparison below would no longer test it.
        EXPECT_FALSE(json::fastObjectList<Registration>(body, readInto)) << text;
        // An error leaves the optional empty, so one comparison covers both outcomes: the two
        // paths must return the same list or both refuse.
        std::optional<QList<Registration>> expected;
        try {
            expected = Registration::listFromJson(json::parse(body));
        } catch (const JsonError&) {
        }
        std::optional<QList<Registration>> decoded;
        try {
            decoded = Registration::listFromJson(body);
        } catch (const JsonError&) {
        }
        EXPECT_EQ(decoded, expected) << text;
    }
    // The loop would also pass if both paths refused, so this proves that the long number is
    // really read, rounded to the nearest double.
    EXPECT_EQ(Registration::listFromJson(QByteArray::fromStdString(refused[1]))[0].amountPrepaid,
              1.2345678901234568e29);
}

TEST(RegistrationList, DecodesOnSeveralThreadsAtOnce)
{
    // The backend decodes on worker threads: each has its own parser, and the
    // shared field tables are only read.
    QByteArray body = "[";
    // Two hundred records with nested values give the threads time to overlap; the comma goes
    // before each one but the first.
    for (int i = 1; i <= 200; ++i) {
        body += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) +
                R"(, "first_name": "Zoë", "status": "checked_in", "station_marker": {"fill": "#fff"},
                    "structured_notes": {"Wish": "bike"}, "added_packages": [{"label": "Gold"}]})";
    }
    body += "]";
    // The expected list comes from the parsed document, so the threads are compared with a
    // different path from the one they run.
    const QList<Registration> expected = Registration::listFromJson(json::parse(body));
    // Atomic because the threads may count at the same moment. Four threads with 25 rounds each
    // make 100 comparisons.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                if (Registration::listFromJson(body) != expected) {
                    ++mismatches;
                }
            }
        });
    }
    // The lambdas refer to local variables, so each thread must finish before those go out of
    // scope and before the count is read. Destroying a thread that was not joined would also end
    // the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
