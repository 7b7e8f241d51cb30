/*
 * The nlohmann document serves as the reference for the fast parser: one text goes through both,
 * each result is written out as a string, and the strings must match. The comparison covers whole
 * values first, then every reading rule on every key, then a struct filled through a field table.
 * A JsonView is used only inside the callback given to withFastParse, so whatever a test wants to
 * keep leaves it as an owned string. The key index and the text pool are tested at the end on
 * their own, without a parser.
 */
#include "json/json_view.h"
#include "json/field_table.h"
#include "json/key_index.h"
#include "json/text_pool.h"

#include "json_trace.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vorn;
using namespace vorn::json;
using vorn::testing_support::trace;

namespace {

// Copies exactly size() bytes, so the view needs no terminating NUL.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// What the fast parser makes of `text` through `read`; none when it refuses it.
template <class Read>
std::optional<std::string> fast(std::string_view text, Read read)
{
    std::optional<std::string> out;
    // The temporary byte array lives until this call ends, and root reads from that parse. The
    // callback must therefore return a string of its own, not something that points into the view.
    withFastParse(bytes(text), [&](const JsonView& root) { out = read(root); });
    return out;
}

TEST(JsonView, ReadsEveryTextAsNlohmannDoes)
{
    // The number lists sit on the borders: 9223372036854775807 is 2^63 - 1, so the next integer up
    // needs the unsigned type. 2.4703282292062328e-324 is just over half of the smallest double,
    // so it rounds up to 4.9e-324 and not down to zero.
    const std::vector<std::string_view> texts = {
        R"(null)",
        R"([])",
        R"({})",
        R"([true, false, null, "", {}, []])",
        // Integers at the edges of the signed and unsigned ranges, and zeros.
        R"([0, -0, 7, -3, 9223372036854775807, -9223372036854775808, 9223372036854775808,
            18446744073709551615])",
        // Reals: signs, exponents, underflow to zero, the largest and the least.
        R"([0.0, -0.0, 2.5, -2.9, 1E2, 1e-400, -1e-400, 123e-400, 0e1000, 0.1,
            1.7976931348623157e308, 4.9e-324, 2.4703282292062328e-324,
            3.14159265358979323846264338327950288419716939937510582097494459])",
        // Escapes, a surrogate pair, a NUL, raw UTF-8 of every length.
        R"(["a\"b\\c\/d\be\ff\ng\rh\ti", "\u00e9\u5723\ud83c\udf85", "a\u0000b",
            "é圣🎅", "\u007f\u0080\u07ff\u0800\uffff"])",
        // Repeated keys: one member at the first key's place, with the last value.
        R"({"b": 1, "a": 2, "b": 3, "n": {"x": 1, "x": null}, "a": [4]})",
        R"([{"k": 1, "k": 2, "k": 3, "j": 0, "k": 4}])",
        R"( { "ws" :	[ 1 ,
            2 ] } )",
    };
    for (std::string_view text : texts) {
        const auto viewed = fast(text, [](const JsonView& root) { return trace(root); });
        // Stops here on a refusal, since the next line dereferences the result.
        ASSERT_TRUE(viewed) << text;
        EXPECT_EQ(*viewed, trace(json::parse(text))) << text;
    }
}

TEST(JsonView, RefusesWhatNlohmannRefusesAndAFewTextsMore)
{
    // Not JSON for either parser.
    const std::vector<std::string_view> broken = {
        "",
        "[1] x",
        "[1,]",
        "{\"a\" 1}",
        "[\"\x01\"]",
        "[\"\\x\"]",
        "[\"\\ud800\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\xc3\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xc0\x80\"]",
        "[01]",
        "[1e400]",
        "[-]",
        "[.5]",
        "[1.]",
        "[tru]",
    };
    for (std::string_view text : broken) {
        // What the callback returns is irrelevant; a set optional already means that the parser
        // accepted the text.
        EXPECT_FALSE(fast(text, [](const JsonView&) { return std::string(); })) << text;
        EXPECT_THROW(json::parse(text), JsonError) << text;
    }
    // JSON that only nlohmann reads: the caller falls back to it for these.
    std::string deep(1100, '[');
    // Closes all 1100 brackets, so the text is valid JSON and only its depth is unusual.
    deep.append(1100, ']');
    // The two integers lie one step outside the 64-bit ranges: 2^64, and one below -2^63. The last
    // entry is a view of deep, which must stay unchanged while the list is in use.
    const std::vector<std::string_view> nlohmannOnly = {
        "\xEF\xBB\xBF[1]",
        "[18446744073709551616]",
        "[-9223372036854775809]",
        deep,
    };
    for (std::string_view text : nlohmannOnly) {
        EXPECT_FALSE(fast(text, [](const JsonView&) { return std::string(); })) << text;
        EXPECT_NO_THROW(json::parse(text)) << text;
    }
}

// Every rule applied to every key of an object, as text: value or error.
template <class V>
std::string outcomes(const V& object)
{
    std::string out;
    // Adds one line per key and rule. The label is written before the read, so a failing rule
    // still has its place in the output, and both parsers' lines stay aligned.
    const auto attempt = [&out](std::string_view key, const char* rule, auto read) {
        out.append(key).append(" ").append(rule).append(": ");
        try {
            out += read();
        } catch (const JsonError& e) {
            out += "error ";
            // The message is part of the result, so both parsers must fail with the same words and
            // not merely both fail.
            out += e.what();
        }
        out += '\n';
    };
    const auto show = [](const auto& value) -> std::string {
        if (!value) {
            return "none";
        }
        using T = std::decay_t<decltype(*value)>;
        if constexpr (std::is_same_v<T, QString>) {
            return value->toStdString();
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return value->toString(Qt::ISODateWithMs).toStdString();
        } else if constexpr (std::is_same_v<T, double>) {
            // Seventeen significant digits tell any two different doubles apart; fewer could hide
            // a difference in the last bit.
            return QString::number(*value, 'g', 17).toStdString();
        } else {
            // Integers and bools end up here; a bool shows as 0 or 1.
            return std::to_string(*value);
        }
    };
    // These are the members of the text in the test below, plus "missing", which it lacks. A
    // member added there goes unchecked until its key is listed here.
    const std::vector<std::string_view> keys = {
        "t",    "e", "n",   "neg", "z", "f",  "nf", "nz",  "big", "max", "huge",
        "tiny", "b", "nul", "o",   "l", "ln", "s",  "bad", "dt",  "rep", "missing",
    };
    for (std::string_view key : keys) {
        // Runs outside attempt, so an exception from this lookup would end the whole function
        // instead of becoming an error line.
        const auto given = rules::given(object, key);
        attempt(key, "text", [&] { return show(rules::optText(object, key)); });
        attempt(key, "bool", [&] { return show(rules::optBool(object, key)); });
        attempt(key, "int", [&] { return show(rules::optInt(object, key)); });
        attempt(key, "required", [&] { return std::to_string(rules::requiredInt(object, key)); });
        attempt(key, "truncated", [&] { return show(rules::optTruncated(object, key)); });
        attempt(key, "real", [&] { return show(rules::optReal(object, key)); });
        attempt(key, "stamp", [&] { return show(rules::optStamp(object, key)); });
        attempt(key, "object",
                [&] { return std::string(rules::optObject(object, key) ? "y" : "n"); });
        attempt(key, "objectOrNull",
                [&] { return std::string(rules::objectOrNull(object, key) ? "y" : "n"); });
        attempt(key, "textIfText", [&] { return show(rules::textIfText(given)); });
        attempt(key, "stampIfText", [&] { return show(rules::stampIfText(given)); });
        attempt(key, "asDouble", [&] {
            // asDouble needs a value to work on, so a key that is not given shows as a dash.
            return given ? QString::number(rules::asDouble(*given), 'g', 17).toStdString() : "-";
        });
        attempt(key, "truncatedNumber",
                [&] { return given ? show(rules::truncatedNumber(*given)) : "-"; });
        attempt(key, "listOf", [&] {
            std::string list;
            // The element reader takes auto because the two parsers hand it different element
            // types. For "ln" the line reads "1,2,".
            for (qint64 n : rules::listOf<qint64>(object, key, [](const auto& element) {
                     return rules::optInt(element, "n").value_or(-1);
                 })) {
                list += std::to_string(n) + ",";
            }
            return list;
        });
        attempt(key, "objectsIn", [&] {
            int count = 0;
            rules::forEachObjectIn(given, [&count](const auto&) { ++count; });
            return std::to_string(count);
        });
    }
    return out;
}

TEST(JsonView, EveryRuleGivesWhatItGivesOnNlohmann)
{
    const std::string_view text = R"({"t": "x", "e": "", "n": 5, "neg": -3, "z": -0, "f": 2.9,
        "nf": -2.9, "nz": -0.0, "big": 9223372036854775808, "max": 18446744073709551615,
        "huge": 1e300, "tiny": 1e-400, "b": true, "nul": null, "o": {"a": 1},
        "l": [{"n": 1}, 2, {"n": "x"}], "ln": [{"n": 1}, {"n": 2}],
        "s": "2026-12-16T10:30:00-05:00", "bad": "soon", "dt": " 3.25 ",
        "rep": 1, "rep": "two"})";
    const auto viewed = fast(text, [](const JsonView& root) { return outcomes(root); });
    ASSERT_TRUE(viewed);
    // No expected text is spelled out: the rules applied to the nlohmann document say what is
    // right.
    EXPECT_EQ(*viewed, outcomes(json::parse(text)));
}

TEST(JsonView, ANestedParseLeavesTheOuterOneIntact)
{
    const auto outer = fast(R"({"a": "outer", "b": [1, 2]})", [](const JsonView& root) {
        // The inner parse runs to its end before the outer root is read. If both shared one
        // buffer, the trace of root on the next line would show the damage.
        const auto inner = fast(R"({"a": "inner"})", [](const JsonView& r) { return trace(r); });
        return trace(root) + "|" + inner.value_or("refused");
    });
    // In a trace, keys and strings carry their length: 1:a is the key "a", s5:outer a string of
    // five bytes, and i1; the integer 1.
    EXPECT_EQ(outer, R"({1:as5:outer1:b[i1;i2;]}|{1:as5:inner})");
}

TEST(JsonView, ReadsInPlaceWhenTheBytesHaveRoomAfterThem)
{
    // Spare room after the text, full of what must not be read as part of it.
    QByteArray roomy(4096, '}');
    // Sets the size to zero while the buffer stays allocated; the capacity check below would fail
    // if it did not.
    roomy.resize(0);
    roomy.append(R"({"a": [1, "two"]})");
    // Guards the premise of the test. With less spare room, a pass would say nothing about reading
    // in place.
    ASSERT_GE(roomy.capacity() - roomy.size(), 64);
    std::string seen;
    EXPECT_TRUE(withFastParse(roomy, [&seen](const JsonView& root) { seen = trace(root); }));
    EXPECT_EQ(seen, "{1:a[i1;s3:two]}");
}

struct Sample {
    qint64 id = 0;
    QString name = QStringLiteral("default");
    // Optional, so that a false in the text differs from no flag at all.
    std::optional<bool> flag;
};

// V is the parser's value type, so each parser gets a table of its own. It is built on the first
// call and shared by later ones, which is why a reference can be returned.
template <class V>
const FieldTable<Sample, V>& sampleTable()
{
    // Only "id" is required: reading throws when it is missing or null, while the other fields
    // then keep their defaults.
    static const FieldTable<Sample, V> table = {
        {"name", field::text<&Sample::name>},
        {"flag", field::flag<&Sample::flag>},
        {"id", field::integer<&Sample::id>, Presence::required},
        {"checked", field::checkedText<Sample, V>},
    };
    return table;
}

// Reads `text` into a Sample with both parsers; they must agree.
std::optional<Sample> readSample(std::string_view text)
{
    // Writes a Sample as id/name/flag, as the struct has no comparison of its own. The first text
    // in the test below gives "3/default/0".
    const auto show = [](const std::optional<Sample>& s) {
        return s ? std::to_string(s->id) + "/" + s->name.toStdString() + "/" +
                       (s->flag ? std::to_string(*s->flag) : "none")
                 : "error";
    };
    // Catches the error here, so that for the view it becomes an empty result inside the callback
    // and does not travel out through withFastParse.
    const auto read = [](const auto& object) {
        Sample s;
        try {
            sampleTable<std::decay_t<decltype(object)>>().read(s, object);
        } catch (const JsonError&) {
            return std::optional<Sample>();
        }
        return std::optional(s);
    };
    const std::optional<Sample> fromDocument = read(json::parse(text));
    const auto fromView = fast(text, [&](const JsonView& root) { return show(read(root)); });
    // fromView is itself optional, so a text the fast parser refuses also fails here and is not
    // mistaken for "error".
    EXPECT_EQ(fromView, show(fromDocument)) << text;
    return fromDocument;
}

TEST(FieldTable, RequiredNullAndRepeatedKeysOnBothParsers)
{
    const auto s = readSample(R"({"name": null, "flag": false, "id": 3, "other": [1]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "default");
    EXPECT_EQ(s->flag, false);
    EXPECT_EQ(s->id, 3);

    // The last value of a repeated key counts, even a null one, and an earlier
    // value of the wrong type is forgotten.
    const auto repeated = readSample(R"({"name": 5, "name": "Ann", "flag": true, "flag": null,
                                         "id": 1, "id": 2})");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->name, "Ann");
    EXPECT_FALSE(repeated->flag);
    EXPECT_EQ(repeated->id, 2);

    // In the third text the last id is null, so the 1 before it does not satisfy the required
    // field. In the fifth the last name is 5, and the valid "Ann" before it does not help.
    for (const char* unreadable : {
             R"({"name": "x"})",
             R"({"id": null})",
             R"({"id": 1, "id": null})",
             R"({"id": 2.0})",
             R"({"id": 1, "name": "Ann", "name": 5})",
             R"({"id": 1, "checked": 1})",
         }) {
        EXPECT_FALSE(readSample(unreadable)) << unreadable;
    }
}

TEST(KeyIndex, FindsEveryKeyAtItsFirstPlaceAndNoOther)
{
    std::vector<std::string> names = {"",
                                      "a",
                                      "id",
                                      "abc",
                                      "abcd",
                                      "status",
                                      "first_name",
                                      "email_uploaded",
                                      "userdata_uploaded",
                                      "text_uploaded"};
    for (int i = 0; i < 150; ++i) {
        // The suffix grows from 0 to 22 letters and starts over, which gives keys of many lengths,
        // with several sharing a length.
        names.push_back("k" + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x'));
    }
    names.push_back("status");  // listed twice: keeps its first place
    // The views point into names, so names must not grow from here on; moving its strings would
    // leave the views dangling.
    const std::vector<std::string_view> keys(names.begin(), names.end());
    const KeyIndex index(keys);
    // Leaves out the last place, 160, which holds the repeated "status"; that key is found at 5.
    for (size_t place = 0; place + 1 < keys.size(); ++place) {
        EXPECT_EQ(index.find(keys[place]), static_cast<int>(place)) << keys[place];
    }
    EXPECT_EQ(index.find("status"), 5);
    // Near misses: "ids" is one letter longer than a listed key, "statu" one shorter, and
    // "first_namf" differs only in its last letter.
    for (std::string_view unknown : {"b", "ids", "statu", "k150", "k1xx", "first_namf"}) {
        EXPECT_EQ(index.find(unknown), -1) << unknown;
    }
}

TEST(TextPool, SharesRepeatedTextsAndKeepsEveryText)
{
    TextPool pool;
    const std::string stage = "checked_in";
    const QString first = pool.text(stage);
    // A separate string with the same characters, so a match has to come from the content and not
    // from the address.
    const QString again = pool.text(std::string(stage));
    EXPECT_EQ(again, "checked_in");
    EXPECT_EQ(again.constData(), first.constData());  // one copy, shared
    EXPECT_EQ(pool.text(""), "");
    EXPECT_EQ(pool.text("Zoë 🎄"), QStringLiteral("Zoë 🎄"));

    // Far more texts than a pool keeps, and long ones: each still reads right.
    std::vector<std::string> texts;
    for (int i = 0; i < 6000; ++i) {
        // Lengths run from 2 to 64 characters.
        texts.push_back("t" + std::to_string(i) + std::string(static_cast<size_t>(i % 60), 'y'));
    }
    // The second round asks for every text again, after thousands of others have gone through the
    // pool.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts) {
            ASSERT_EQ(pool.text(text), QString::fromStdString(text));
        }
    }
    // first still holds its characters, so that memory cannot have been reused, and an equal
    // address really means the same copy.
    EXPECT_EQ(pool.text(stage).constData(), first.constData());
}

}  // namespace
