/*
 * Small JSON literals go through the readers, and each test checks either the value that comes
 * back or the JsonError thrown. The opt readers give nothing for a missing or null member but
 * throw on a wrong type, while the lenient readers further down give nothing or zero instead.
 * Those rules then carry over to reading a list element by element and to filling a struct through
 * a field table. Each test parses its own text, so none depends on another having run.
 */
#include "json/json_readers.h"
#include "json/field_table.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::json;

namespace {

// The text may hold any JSON value, not just an object; the asDouble test passes bare numbers and
// strings. The explicit string_view picks the overload, as parse also takes a QByteArray and a
// char pointer converts to both.
Json obj(const char* text)
{
    return json::parse(std::string_view(text));
}

TEST(JsonReaders, AbsentAndNullMeanNotGiven)
{
    const Json o = obj(R"({"a": null})");
    EXPECT_FALSE(optText(o, "a"));
    EXPECT_FALSE(optText(o, "missing"));
    EXPECT_FALSE(optBool(o, "a"));
    EXPECT_FALSE(optInt(o, "a"));
    EXPECT_FALSE(optReal(o, "a"));
    EXPECT_EQ(optObject(o, "a"), nullptr);
    EXPECT_EQ(textOr(o, "a", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(boolOr(o, "a", true));
}

struct WrongType {
    const char* json;
    // The returned value is dropped, as only a throw counts here.
    std::function<void(const Json&)> read;
};

TEST(JsonReaders, WrongTypeIsAnError)
{
    // How a number is written decides its type: 2.0 is refused as an integer although its value is
    // whole. 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit integer, nor does
    // 1e300 once its fraction is cut off.
    const std::vector<WrongType> cases = {
        {R"({"k": 1})", [](const Json& o) { optText(o, "k"); }},
        {R"({"k": "true"})", [](const Json& o) { optBool(o, "k"); }},
        {R"({"k": 2.0})", [](const Json& o) { optInt(o, "k"); }},
        {R"({"k": 2.5})", [](const Json& o) { requiredInt(o, "k"); }},
        {R"({})", [](const Json& o) { requiredInt(o, "k"); }},
        {R"({"k": "3"})", [](const Json& o) { optTruncated(o, "k"); }},
        {R"({"k": "3"})", [](const Json& o) { optReal(o, "k"); }},
        {R"({"k": []})", [](const Json& o) { optObject(o, "k"); }},
        {R"({"k": 18446744073709551615})", [](const Json& o) { optInt(o, "k"); }},
        {R"({"k": 1e300})", [](const Json& o) { optTruncated(o, "k"); }},
        {R"({"k": 5})", [](const Json& o) { optStamp(o, "k"); }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.read(obj(c.json)), JsonError) << c.json;
    }
}

TEST(JsonReaders, NumbersIntegersAndTruncation)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. A reader that
    // went through double would return 9007199254740992.
    const Json o = obj(R"({"i": 7, "neg": -3, "r": 2.9, "nr": -2.9, "big": 9007199254740993})");
    EXPECT_EQ(optInt(o, "i"), 7);
    EXPECT_EQ(optInt(o, "big"), 9007199254740993LL);
    EXPECT_EQ(optTruncated(o, "r"), 2);
    // Truncation goes toward zero; rounding down would give -3.
    EXPECT_EQ(optTruncated(o, "nr"), -2);
    EXPECT_EQ(optTruncated(o, "neg"), -3);
    EXPECT_DOUBLE_EQ(*optReal(o, "i"), 7.0);
}

TEST(JsonReaders, ObjectsInSkipsNonObjects)
{
    const Json o = obj(R"({"l": [{"a": 1}, 3, "x", null, {"b": 2}], "n": {"a": 1}})");
    // Of the five elements only the two objects count. A lone object under "n" is not taken for a
    // list of one.
    EXPECT_EQ(objectsIn(given(o, "l")).size(), 2);
    EXPECT_TRUE(objectsIn(given(o, "n")).isEmpty());
    EXPECT_TRUE(objectsIn(nullptr).isEmpty());
}

TEST(JsonReaders, AsDoubleIsLenient)
{
    EXPECT_DOUBLE_EQ(asDouble(obj("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(asDouble(obj(R"(" 3.25 ")")), 3.25);
    EXPECT_DOUBLE_EQ(asDouble(obj(R"("abc")")), 0.0);
    EXPECT_DOUBLE_EQ(asDouble(obj("true")), 0.0);
    EXPECT_DOUBLE_EQ(asDouble(obj("null")), 0.0);
}

TEST(JsonReaders, StampsBecomeUtcInstants)
{
    const Json o = obj(R"({"z": "2026-12-16T10:30:00Z", "off": "2026-12-16T10:30:00-05:00",
                          "plain": "2026-12-16T10:30:00", "bad": "yesterday"})");
    const QDateTime expected(QDate(2026, 12, 16), QTime(10, 30), Qt::UTC);
    EXPECT_EQ(*optStamp(o, "z"), expected);
    // 10:30 at five hours behind UTC is 15:30 UTC, hence the 5 * 3600 seconds.
    EXPECT_EQ(*optStamp(o, "off"), expected.addSecs(5 * 3600));
    // QDateTime compares instants, so the equality above would also pass for a value still
    // carrying its offset.
    EXPECT_EQ(optStamp(o, "off")->timeSpec(), Qt::UTC);
    EXPECT_EQ(*optStamp(o, "plain"), expected);
    // Text that is no date reads as not given, whereas a number in the same place throws.
    EXPECT_FALSE(optStamp(o, "bad"));
}

TEST(JsonReaders, UnicodeSurvivesRoundTrip)
{
    const QString name = QStringLiteral("Zoë 🎅 圣诞老人");
    Json o = Json::object();
    o["name"] = toStd(name);
    const Json back = json::parse(dump(o));
    EXPECT_EQ(*optText(back, "name"), name);
}

TEST(JsonReaders, ParseErrorsAreJsonErrors)
{
    EXPECT_THROW(json::parse(std::string_view("{\"a\": ")), JsonError);
    EXPECT_THROW(json::parse(QByteArray("<html>")), JsonError);
}

}  // namespace

namespace vorn::json {
namespace {

TEST(JsonReaders, ListOfIsStrictAboutShape)
{
    const auto read = [](const Json& o) { return intOr(o, "n", 0); };
    EXPECT_EQ(listOf<qint64>(obj(R"({"l": [{"n": 1}, {"n": 2}]})"), "l", read),
              QList<qint64>({1, 2}));
    EXPECT_TRUE(listOf<qint64>(obj(R"({"l": null})"), "l", read).isEmpty());
    EXPECT_TRUE(listOf<qint64>(obj(R"({})"), "l", read).isEmpty());
    EXPECT_THROW(listOf<qint64>(obj(R"({"l": {"n": 1}})"), "l", read), JsonError);
    // Unlike objectsIn, listOf does not skip an element that is no object.
    EXPECT_THROW(listOf<qint64>(obj(R"({"l": [{"n": 1}, null]})"), "l", read), JsonError);
    EXPECT_THROW(listOf<qint64>(obj(R"({"l": [{"n": "1"}]})"), "l", read), JsonError);
}

TEST(JsonReaders, LenientReadersNeverThrow)
{
    const Json o = obj(R"({"t": "x", "n": 5, "f": -2.7, "big": 1e19, "u": 18446744073709551615,
                          "s": "2026-12-16T10:00:00+02:00", "bad": "soon"})");
    EXPECT_EQ(textIfText(given(o, "t")), "x");
    EXPECT_FALSE(textIfText(given(o, "n")));
    EXPECT_FALSE(textIfText(nullptr));
    EXPECT_EQ(truncatedNumber(o["n"]), 5);
    EXPECT_EQ(truncatedNumber(o["f"]), -2);
    // 1e19 lies above 2^63 - 1, about 9.22e18, so there is no result rather than a wrapped one.
    EXPECT_FALSE(truncatedNumber(o["big"]));
    EXPECT_FALSE(truncatedNumber(o["u"]));
    EXPECT_FALSE(truncatedNumber(o["t"]));
    EXPECT_EQ(stampIfText(given(o, "s")), QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC));
    EXPECT_FALSE(stampIfText(given(o, "bad")));
    EXPECT_FALSE(stampIfText(given(o, "n")));
    EXPECT_EQ(requiredTruncated(o, "f"), -2);
    EXPECT_THROW(requiredTruncated(o, "missing"), JsonError);
}

// The defaults differ from the values in the test's JSON, so a field that was skipped can be told
// from one that was read.
struct Sample {
    QString name = QStringLiteral("default");
    std::optional<bool> flag;
    qint64 count = 1;
};

TEST(FieldTable, OnePassSkipsNullsAndUnknownKeys)
{
    // "checked" has its type tested but lands nowhere, as Sample has no member for it.
    const FieldTable<Sample> table = {
        {"name", field::text<&Sample::name>},
        {"flag", field::flag<&Sample::flag>},
        {"count", field::integer<&Sample::count>},
        {"checked", field::checked<&textValue>},
    };
    Sample s;
    table.read(s,
               obj(R"({"name": null, "flag": false, "count": 3, "other": [1], "checked": "x"})"));
    EXPECT_EQ(s.name, "default");
    EXPECT_EQ(s.flag, false);
    EXPECT_EQ(s.count, 3);
    EXPECT_THROW(table.read(s, obj(R"({"count": 3.5})")), JsonError);
    EXPECT_THROW(table.read(s, obj(R"({"checked": 1})")), JsonError);
}

}  // namespace
}  // namespace vorn::json
