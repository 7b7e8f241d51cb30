/*
 * Checks how JSON documents become a StationConfig and an EntitlementConfig. StationConfig reads
 * three documents: the first holds the early arrival switch, the second the visible sections and
 * the third the buttons, timeout and station switches. There a missing or null value takes its
 * default, while a scalar of the wrong type throws and no record results. Section visibility and
 * the entitlement presets and modes are more forgiving and fall back without an error.
 */
#include "models/station_config.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

Json obj(const char* text)
{
    return json::parse(std::string_view(text));
}

// Puts the text in the third document and leaves the other two empty, so a result can be traced to
// that document alone.
StationConfig stations(const char* text)
{
    return StationConfig::fromJson(Json::object(), Json::object(), obj(text));
}

TEST(StationConfig, EmptyDocumentsGiveTheDefaultRecord)
{
    const StationConfig c = StationConfig::fromJson(Json::object(), Json::object(), Json::object());
    EXPECT_EQ(c, StationConfig{});
    // The comparison above would still hold if a default in the struct changed, so the important
    // ones are also spelled out.
    EXPECT_TRUE(c.elfStationEnabled);
    EXPECT_TRUE(c.cameraScheduleEnabled);
    EXPECT_TRUE(c.cameraWalkInEnabled);
    EXPECT_EQ(c.idleTimeoutMinutes, 5);
    EXPECT_FALSE(c.testButton);
}

TEST(StationConfig, StationsDocumentRules)
{
    // A "buttons" value that is not an object counts as having no buttons; it does not throw.
    EXPECT_FALSE(stations(R"({"buttons": true})").editButtonEnabled);
    EXPECT_FALSE(stations(R"({"buttons": {"edit": null}})").editButtonEnabled);
    EXPECT_TRUE(stations(R"({"buttons": {"edit": true}})").editButtonEnabled);
    // Fractions are cut off, not rounded: 2.9 minutes become 2.
    EXPECT_EQ(stations(R"({"idleTimeoutMinutes": 2.9})").idleTimeoutMinutes, 2);
    EXPECT_EQ(stations(R"({"idleTimeoutMinutes": null})").idleTimeoutMinutes, 5);
    EXPECT_FALSE(stations(R"({"cameraScheduleEnabled": false})").cameraScheduleEnabled);
    EXPECT_TRUE(stations(R"({"testButton": null})").testButton == false);
    EXPECT_TRUE(StationConfig::fromJson(obj(R"({"earlyArrivalEnabled": true})"), Json::object(),
                                        Json::object())
                    .earlyArrivalEnabled);
}

TEST(StationConfig, WrongTypesFailTheWholeRecord)
{
    // The number 1 does not pass for true, nor the text "5" for a number. A wrong type inside
    // "buttons" throws, although a wrong type for "buttons" itself is tolerated.
    for (const char* doc : {R"({"testButton": "yes"})", R"({"idleTimeoutMinutes": "5"})",
                            R"({"buttons": {"edit": 1}})"}) {
        EXPECT_THROW(stations(doc), JsonError) << doc;
    }
    EXPECT_THROW(StationConfig::fromJson(obj(R"({"earlyArrivalEnabled": 1})"), Json::object(),
                                         Json::object()),
                 JsonError);
    EXPECT_THROW(StationConfig::fromJson(Json::array(), Json::object(), Json::object()), JsonError);
}

TEST(StationConfig, SectionVisibility)
{
    // A section that is listed shows only for a real true, so "anything" and the text "true" both
    // hide it. One that is not listed shows, as do those of a station whose entry is not an
    // object.
    const StationConfig c = StationConfig::fromJson(
        Json::object(),
        obj(R"({"host": {"preview": false, "camera": "anything", "completed": true},
                "camera": "not an object", "elf": {"x": "true"}})"),
        Json::object());
    EXPECT_FALSE(c.sectionVisible(QStringLiteral("host"), QStringLiteral("preview")));
    EXPECT_FALSE(c.sectionVisible(QStringLiteral("host"), QStringLiteral("camera")));
    EXPECT_TRUE(c.sectionVisible(QStringLiteral("host"), QStringLiteral("completed")));
    EXPECT_TRUE(c.sectionVisible(QStringLiteral("host"), QStringLiteral("unknown")));
    EXPECT_TRUE(c.sectionVisible(QStringLiteral("camera"), QStringLiteral("preview")));
    EXPECT_FALSE(c.sectionVisible(QStringLiteral("elf"), QStringLiteral("x")));
}

struct PresetCase {
    const char* document;
    QList<qint64> expected;
};

TEST(EntitlementConfig, PresetValues)
{
    // Numeric text is accepted and fractions are cut, so "5" and 3.7 give 5 and 3, while 0, -2,
    // "x" and true are dropped. Order and duplicates are kept. If nothing usable remains, the list
    // is a single 1.
    const std::vector<PresetCase> cases = {
        {R"({"presetValues": ["5", 0, -2, 3.7, "x"]})", {5, 3}},
        {R"({"presetValues": [0]})", {1}},
        {R"({"presetValues": []})", {1}},
        {R"({"presetValues": null})", {1}},
        {R"({})", {1}},
        {R"({"presetValues": [2, 2, true, 10]})", {2, 2, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntitlementConfig::fromJson(obj(c.document)).presetValues, c.expected)
            << c.document;
    }
}

TEST(EntitlementConfig, FlagsAndModes)
{
    EXPECT_EQ(EntitlementConfig::fromJson(Json::object()), EntitlementConfig{});
    // The mode is matched with its case, so "Slider" is unknown and falls back to presets.
    EXPECT_EQ(EntitlementConfig::fromJson(obj(R"({"addMode": "Slider"})")).addMode, "presets");
    EXPECT_EQ(EntitlementConfig::fromJson(obj(R"({"addMode": "slider"})")).addMode, "slider");
    // Text is not taken as true, but unlike the slider limit below it does not throw.
    EXPECT_FALSE(EntitlementConfig::fromJson(obj(R"({"enabled": "true"})")).enabled);
    EXPECT_TRUE(EntitlementConfig::fromJson(obj(R"({"enabled": true})")).enabled);
    EXPECT_EQ(EntitlementConfig::fromJson(obj(R"({"sliderMax": 25.8})")).sliderMax, 25);
    EXPECT_THROW(EntitlementConfig::fromJson(obj(R"({"sliderMax": "25"})")), JsonError);
}

}  // namespace
