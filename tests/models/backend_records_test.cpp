// The records the backend answers with, beyond the registration and its kin: what
// each reads, what it reads leniently and what makes it unreadable.

#include "models/core_status.h"
#include "models/entitlements.h"
#include "models/field_config.h"
#include "models/handoff.h"
#include "models/operations.h"
#include "models/server_theme.h"
#include "models/station_config.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Takes a null-terminated literal and lets string_view measure it. Tests that assemble their text
// in a std::string call json::parse directly instead.
Json parsed(const char* text)
{
    return json::parse(std::string_view(text));
}

TEST(CoreStatusRecord, NamesAreTakenWhenTextAndTheCloudWhenReported)
{
    // The location carries spaces on both sides and is expected without them, so "  Mall East "
    // must come out as "Mall East". The cloud is checked for presence before it is dereferenced,
    // since a report without one leaves it empty.
    const CoreStatus status = CoreStatus::fromJson(parsed(
        R"({"event_name": "Winter Fair", "location_name": "  Mall East ", "cloud": {"state": "offline"}})"));
    EXPECT_EQ(status.eventName, "Winter Fair");
    EXPECT_EQ(status.locationName, "Mall East");
    ASSERT_TRUE(status.cloud);
    EXPECT_EQ(status.cloud->state, CloudState::offline);

    // A name of the wrong type counts as not given: 7 and true leave both names empty and the rest
    // of the record readable. A root that is no object is refused with JsonError.
    const CoreStatus odd =
        CoreStatus::fromJson(parsed(R"({"event_name": 7, "location_name": true})"));
    EXPECT_FALSE(odd.eventName);
    EXPECT_FALSE(odd.locationName);
    EXPECT_FALSE(odd.cloud);
    EXPECT_THROW(CoreStatus::fromJson(parsed("[1, 2]")), JsonError);
}

TEST(HandoffRecord, NamesACustomerOnlyWithTrueAndANumber)
{
    // The id is expected separately from the verdict because the two can differ: a record may hold
    // a readable id and still not name a customer.
    struct Row {
        const char* json;
        bool names;
        std::optional<qint64> id;
    };
    // 7.9 is cut to 7, while the text "7" gives no id at all. In the third row the flag is the
    // text "true" rather than the boolean, so the id reads as 7 but namesCustomer() stays false.
    for (const Row& row : {
             Row{R"({"has_handoff": true, "registration_id": 7, "timestamp": "t"})", true, 7},
             Row{R"({"has_handoff": true, "registration_id": 7.9})", true, 7},
             Row{R"({"has_handoff": "true", "registration_id": 7})", false, 7},
             Row{R"({"has_handoff": true, "registration_id": "7"})", false, std::nullopt},
             Row{R"({"has_handoff": false})", false, std::nullopt},
         }) {
        const Handoff h = Handoff::fromJson(parsed(row.json));
        EXPECT_EQ(h.namesCustomer(), row.names) << row.json;
        EXPECT_EQ(h.registrationId, row.id) << row.json;
    }
}

TEST(EntitlementsRecord, CountsAreNumbersOrDecimalTextElseZero)
{
    // The available member is raw JSON, not a value: it is pasted into the object below, so a text
    // count has to bring its own quotes.
    struct Row {
        const char* available;
        qint64 expected;
    };
    // Both 7.9 and the text "7" give 7. Null, a word, a boolean and an array each give 0 without
    // making the record unreadable.
    for (const Row& row : {Row{"7", 7}, Row{"7.9", 7}, Row{"\"7\"", 7}, Row{"null", 0},
                           Row{"\"seven\"", 0}, Row{"true", 0}, Row{"[7]", 0}}) {
        // The assembled text needs a name of its own: the string_view passed to the parser doesn't
        // own the characters, so the string must outlive the parse.
        const std::string text =
            std::string(R"({"ok": true, "exists": true, "available": )") + row.available + "}";
        const Entitlements e = Entitlements::fromJson(json::parse(std::string_view(text)));
        EXPECT_EQ(e.available, row.expected) << row.available;
        EXPECT_TRUE(e.ok);
        EXPECT_TRUE(e.exists);
    }
    // The text "yes" is not the boolean true, so ok reads as false and nothing is thrown. The
    // error text is still read.
    const Entitlements refused =
        Entitlements::fromJson(parsed(R"({"ok": "yes", "error": "No such code"})"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "No such code");
}

TEST(OperationsRecords, ReadWhatTheManagerPagesShowAndRefuseWrongTypes)
{
    // 20.5 is cut to 20, and the two capabilities absent from the JSON read as false. A capability
    // of the wrong type is an error, however: 1 is not accepted for a boolean, where the
    // entitlements above would read a default.
    const OperationsCapabilities caps = OperationsCapabilities::fromJson(
        parsed(R"({"manager": true, "minute_choices": [10, 20.5]})"));
    EXPECT_EQ(caps, (OperationsCapabilities{true, false, false, {10, 20}}));
    EXPECT_THROW(OperationsCapabilities::fromJson(parsed(R"({"training": 1})")), JsonError);

    // The second block has no label and gets "Block", and the empty second reason equals a default
    // one. Incomplete entries therefore keep their place in the list instead of being dropped,
    // which keeps the indexes below valid.
    const OperationsBlocks blocks = OperationsBlocks::fromJson(parsed(
        R"({"blocks": [{"block_id": 4, "label": "10:00", "count": 1}, {"block_id": 5}],
            "reasons": [{"code": "weather", "label": "Weather"}, {}],
            "default_message": "Sorry"})"));
    ASSERT_EQ(blocks.blocks.size(), 2);
    EXPECT_EQ(blocks.blocks[0], (OperationsBlock{4, QStringLiteral("10:00"), 1}));
    EXPECT_EQ(blocks.blocks[1].label, "Block");
    EXPECT_EQ(blocks.reasons[1], ClosureReason{});
    EXPECT_EQ(blocks.defaultMessage, "Sorry");
    // Three levels of wrong type: the list itself, an element of a list and a plain text value.
    // Each one refuses the whole answer.
    for (const char* bad :
         {R"({"blocks": {}})", R"({"reasons": [1]})", R"({"default_message": 3})"}) {
        EXPECT_THROW(OperationsBlocks::fromJson(parsed(bad)), JsonError) << bad;
    }

    // Absent counts leave the result at its defaults, so an object with unrelated keys is
    // readable. An array in place of the object is not.
    EXPECT_EQ(ClosureResult::fromJson(parsed(R"({"closed": 2, "affected": 1})")),
              (ClosureResult{2, 1}));
    EXPECT_EQ(ClosureResult::fromJson(parsed(R"({"other": true})")), ClosureResult{});
    EXPECT_THROW(ClosureResult::fromJson(parsed("[]")), JsonError);

    EXPECT_EQ(NotificationResult::fromJson(parsed(R"({"error": true, "message": "No phone"})")),
              (NotificationResult{true, QStringLiteral("No phone")}));
    EXPECT_EQ(NotificationResult::fromJson(parsed("{}")), NotificationResult{});
}

TEST(FieldConfigRecord, TheWalkInFormFallsBackWholeAndEarlyArrivalStaysStrict)
{
    // List elements are turned into text rather than refused: the option 3 becomes "3" and the
    // null pet type becomes "null". The opt-in whose key is the number 5 stays in the list without
    // a key, so two opt-ins are expected.
    const FieldConfig config = FieldConfig::fromJson(parsed(
        R"({"earlyArrivalEnabled": true, "firstAndLast": false, "photoCodeMode": "manual",
            "fields": [{"field": "name", "label": "Name", "enabled": true, "required": true}],
            "customFields": [{"field": "pet", "type": "select", "options": ["Dog", 3]}],
            "optIns": [{"key": "marketing", "label": "News"}, {"key": 5}],
            "petTypeOptions": ["Cat", null], "registerButtonText": "Add"})"));
    EXPECT_TRUE(config.earlyArrivalEnabled);
    const WalkInForm& form = config.walkIn;
    EXPECT_FALSE(form.firstAndLast);
    EXPECT_EQ(form.photoCodeMode, "manual");
    ASSERT_EQ(form.fields.size(), 1);
    // The field is required, and its label "Name" is displayed with a star after it.
    EXPECT_EQ(form.fields[0].displayLabel(), "Name *");
    EXPECT_EQ(form.customFields[0].options, (QStringList{"Dog", "3"}));
    ASSERT_EQ(form.optIns.size(), 2);
    EXPECT_EQ(form.optIns[0].key, "marketing");
    EXPECT_FALSE(form.optIns[1].key);
    EXPECT_EQ(form.petTypeOptions, (QStringList{"Cat", "null"}));
    EXPECT_EQ(form.registerButtonText, "Add");

    // A form key of the wrong type leaves the whole form at its defaults...
    const FieldConfig broken =
        FieldConfig::fromJson(parsed(R"({"earlyArrivalEnabled": true, "fields": "name"})"));
    EXPECT_TRUE(broken.earlyArrivalEnabled);
    EXPECT_EQ(broken.walkIn, WalkInForm{});
    // ... while the station configuration's own key keeps its rule.
    EXPECT_THROW(FieldConfig::fromJson(parsed(R"({"earlyArrivalEnabled": "yes"})")), JsonError);
    // The station configuration is read from three objects. Text where the first one should have a
    // list of fields neither throws nor changes anything from the defaults.
    EXPECT_EQ(
        StationConfig::fromJson(parsed(R"({"fields": "name"})"), Json::object(), Json::object()),
        StationConfig{});
}

TEST(ServerThemeRecord, WhatIsKeptReadsBackAsTheSameTheme)
{
    // The raw string needs the delimiter j because the rgba colour ends in a parenthesis followed
    // by a quote, which would close a plain raw string early.
    const ServerTheme theme = ServerTheme::fromJson(parsed(
        R"j({"id": "frost", "name": "Frost", "alwaysDark": true, "appearanceMode": "light",
            "light": {"bg": "rgba(10, 20, 30, 0.37)", "accent": "#abc"},
            "dark": {"panel": "#80112233"}, "hasLogo": true,
            "idleCopy": {"camera": {"title": "Smile", "icon": "📸"}}})j"));
    // Equality after writing and reading again is the rule to keep when a field is added: what
    // toJson leaves out is lost here. The alpha 0.37 is a useful probe, as 0.37 * 255 = 94.35 is
    // no whole byte value.
    EXPECT_EQ(ServerTheme::fromJson(theme.toJson()), theme);
    // The default theme next to the full one checks that unset values survive the round trip too,
    // and that the list keeps its order.
    const QList<ServerTheme> list = {theme, ServerTheme{}};
    Json kept = Json::array();
    for (const ServerTheme& t : list) {
        kept.push_back(t.toJson());
    }
    EXPECT_EQ(ServerTheme::listFromJson(kept), list);
    // The list is a bare array; the same list wrapped in an object under "themes" is refused.
    EXPECT_THROW(ServerTheme::listFromJson(parsed(R"({"themes": []})")), JsonError);
}

}  // namespace
