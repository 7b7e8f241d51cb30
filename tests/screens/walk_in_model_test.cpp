/*
 * Checks the logic of the walk-in form without any widgets. A form definition parsed from JSON
 * says what the event asks for, and a set of entries holds what was filled in. Validation turns
 * the pair into either the first error or the next step, and walkInBody turns the same pair into
 * the JSON sent to the Core. The remaining tests cover which rows appear and how titles, buttons
 * and child headings are worded. The tests share only the two small builders, so they can run in
 * any order.
 */
#include "screens/walkin/walk_in_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Settings left out of the text keep their defaults, so each test spells out only what it depends
// on.
WalkInForm formFrom(const char* text)
{
    return WalkInForm::fromJson(json::parse(QByteArray(text)));
}

// The texts are an ordered list of key and value pairs. Passing an empty first name keeps its
// entry but leaves it without a value, which is how the validation test gets a missing name.
WalkInEntries named(QString first = QStringLiteral("Ann"), QString last = QStringLiteral("Lee"))
{
    WalkInEntries e;
    e.texts = {{QStringLiteral("first"), first}, {QStringLiteral("last"), last}};
    return e;
}

TEST(WalkInModel, FullNameSplitsAtTheFirstSpace)
{
    // In each row the first pair carries the input in its first half, with the second half unused,
    // and the second pair is the expected split. The name is trimmed before the split: otherwise
    // the leading blanks of "  Cher  " would be taken for the first space.
    const std::pair<QString, QString> cases[][2] = {
        {{"Mary Ann Smith", ""}, {"Mary", "Ann Smith"}},
        {{"  Cher  ", ""}, {"Cher", ""}},
        {{"Bo Li", ""}, {"Bo", "Li"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitFullName(c[0].first), c[1]) << c[0].first.toStdString();
    }

    // With a single name box the text arrives under "fullname", and walkInBody does the splitting.
    // A name of one word leaves last_name out of the body altogether instead of sending it empty.
    const WalkInForm form = formFrom(R"({"firstAndLast": false})");
    WalkInEntries e;
    e.texts = {{QStringLiteral("fullname"), QStringLiteral("Mary Ann Smith")}};
    Json body = walkInBody(form, e);
    EXPECT_EQ(body["first_name"], "Mary");
    EXPECT_EQ(body["last_name"], "Ann Smith");
    e.texts = {{QStringLiteral("fullname"), QStringLiteral("Cher")}};
    body = walkInBody(form, e);
    EXPECT_EQ(body["first_name"], "Cher");
    EXPECT_FALSE(body.contains("last_name"));
}

TEST(WalkInModel, BodyKeepsTheCoresKeyOrderAndDropsEmptyValues)
{
    const WalkInForm form = formFrom(R"({"photoCodeMode": "auto+manual"})");
    // The blanks around the name are there to be trimmed. Below, " ab12 " becomes "AB12", the
    // email of blanks drops out, and the key the form does not know never reaches the body.
    WalkInEntries e = named(QStringLiteral(" Ann "), QStringLiteral("Lee"));
    e.texts += {{QStringLiteral("code"), QStringLiteral(" ab12 ")},
                {QStringLiteral("orderText"), QStringLiteral("window seat")},
                {QStringLiteral("email"), QStringLiteral("  ")},
                {QStringLiteral("phone"), QStringLiteral("555 0100")},
                {QStringLiteral("postalCode"), QStringLiteral("90210")},
                {QStringLiteral("favouriteColour"), QStringLiteral("red")}};
    // The middle child has neither name nor wish, so it adds nothing to either list: the names
    // join to "Ann; Bo" and the wishes to "sled; doll", with no empty place between them.
    e.children = {{QStringLiteral("Ann"), {}, QStringLiteral("sled")},
                  {QStringLiteral("  "), {}, {}},
                  {QStringLiteral("Bo"), {}, QStringLiteral("doll")}};
    e.groupSize = 3;
    e.ageRange = QStringLiteral("6-8");
    e.petType = QStringLiteral("Dog");
    const Json body = walkInBody(form, e);
    // Compares the dumped text because the order of the keys is part of what is checked. The code
    // was entered before the phone but comes last, so the order is walkInBody's and not that of
    // the entries.
    EXPECT_EQ(QString::fromUtf8(json::dump(body)),
              QStringLiteral(R"({"first_name":"Ann","last_name":"Lee","group_size":3,)"
                             R"("source_type":1,"child_name":"Ann; Bo","child_wishlist":"sled; doll",)"
                             R"("age_range":"6-8","phone":"555 0100","postal_code":"90210",)"
                             R"("pet_type":"Dog","notes":"window seat","code":"AB12"})"));
}

TEST(WalkInModel, CustomFieldsTravelAsJsonTextAfterTheirTextInputs)
{
    const WalkInForm form;
    WalkInEntries e = named();
    e.texts += {{QStringLiteral("custom:shirt"), QStringLiteral("M ")},
                {QStringLiteral("custom:empty"), QStringLiteral("  ")}};
    e.customSelections = {{QStringLiteral("color"), QStringLiteral("Red")},
                          {QStringLiteral("cleared"), QString()}};
    e.dataDeclined = true;
    e.optInAnswers = {{QStringLiteral("marketing"), true}, {QStringLiteral("photo"), false}};
    const Json body = walkInBody(form, e);
    // The value is a string holding JSON, not a nested object. The "custom:" prefix is stripped,
    // "M " is trimmed, text inputs come before selections, and blank or cleared values are left
    // out.
    EXPECT_EQ(body["custom_fields"], R"({"shirt":"M","color":"Red"})");
    EXPECT_EQ(body["data_declined"], true);
    // A refused opt-in is sent as false and not dropped, unlike an empty text.
    EXPECT_EQ(body["optins"], (Json{{"marketing", true}, {"photo", false}}));
    EXPECT_FALSE(walkInBody(form, named()).contains("custom_fields"));
    EXPECT_FALSE(walkInBody(form, named()).contains("optins"));
}

// Each step repairs just the error reported before it, so the next message shows which rule comes
// next: name, photo code, email or phone, then opt-ins. The last argument tells whether the
// opt-ins are already on display.
TEST(WalkInModel, ValidationRunsInItsOrder)
{
    using Next = WalkInVerdict::Next;
    const WalkInForm strict = formFrom(
        R"({"photoCodeMode": "manual", "requireEmailOrPhone": true,
            "optIns": [{"key": "terms", "label": "Terms", "required": true}, {"key": 4}]})");
    WalkInEntries e = named(QString(), QStringLiteral("Lee"));
    // The second opt-in has a number for its key and is skipped, which is why only one answer is
    // expected.
    e.optInAnswers = initialOptInAnswers(strict);
    ASSERT_EQ(e.optInAnswers.size(), 1);

    EXPECT_EQ(validateWalkIn(strict, e, false).error, QStringLiteral("First and last name are required"));
    e.texts = named().texts;
    EXPECT_EQ(validateWalkIn(strict, e, false).error, QStringLiteral("Photo code is required"));
    e.texts.append({QStringLiteral("code"), QStringLiteral("x1")});
    EXPECT_EQ(validateWalkIn(strict, e, false).error, emailOrPhoneRequired);
    // Declining to give data lifts the demand for an email or phone, so validation moves on to the
    // opt-ins.
    e.dataDeclined = true;
    EXPECT_EQ(validateWalkIn(strict, e, false).next, Next::showOptIns);
    EXPECT_EQ(validateWalkIn(strict, e, true).error,
              QStringLiteral("Please accept all required items marked with *"));
    e.optInAnswers[0].second = true;
    EXPECT_EQ(validateWalkIn(strict, e, true).next, Next::submit);

    // With data no longer declined the contact rule applies again, and a phone alone satisfies it.
    // The opt-ins are still asked to be shown, although the required one is already accepted,
    // because the last argument is false.
    e.dataDeclined = false;
    e.texts.append({QStringLiteral("phone"), QStringLiteral("555")});
    EXPECT_EQ(validateWalkIn(strict, e, false).next, Next::showOptIns);

    // A name the event does not require is not asked for; one left out is.
    const WalkInForm optionalName =
        formFrom(R"({"firstAndLast": false, "fields": [{"field": "name", "enabled": true}]})");
    EXPECT_EQ(validateWalkIn(optionalName, WalkInEntries{}, false).next, Next::submit);
    EXPECT_EQ(validateWalkIn(formFrom(R"({"firstAndLast": false})"), WalkInEntries{}, false).error,
              QStringLiteral("Name is required"));
}

TEST(WalkInModel, RowsShowEachEnabledFieldOnceAndAlwaysARequiredName)
{
    const auto keys = [](const QList<FormField>& rows) {
        QStringList k;
        for (const FormField& f : rows) {
            k.append(f.field);
        }
        return k;
    };
    EXPECT_EQ(keys(walkInRows(WalkInForm{})), QStringList{QStringLiteral("name")});
    // Email keeps its first place and its repeat is dropped, name stays although disabled because
    // it is required, and the disabled phone goes. That leaves email and name, in the form's
    // order.
    const WalkInForm form = formFrom(R"({"fields": [
        {"field": "email", "label": "Email", "enabled": true},
        {"field": "name", "label": "Guest", "enabled": false, "required": true},
        {"field": "phone", "enabled": false},
        {"field": "email", "enabled": true}]})");
    EXPECT_EQ(keys(walkInRows(form)), (QStringList{QStringLiteral("email"), QStringLiteral("name")}));
    EXPECT_EQ(walkInRows(form)[1].displayLabel(), QStringLiteral("Guest *"));
}

TEST(WalkInModel, TextsByMode)
{
    const WalkInForm plain;
    EXPECT_EQ(walkInTitle(WalkInMode::host), QStringLiteral("Add Walk-In"));
    EXPECT_EQ(walkInTitle(WalkInMode::capture), QStringLiteral("Register + Capture"));
    EXPECT_EQ(walkInSubmitText(plain, WalkInMode::host, false), QStringLiteral("Add"));
    EXPECT_EQ(walkInSubmitText(plain, WalkInMode::capture, false), QStringLiteral("Register + Start"));
    // The last argument turns the button into "Continue", for when submitting is not yet the next
    // step.
    EXPECT_EQ(walkInSubmitText(plain, WalkInMode::capture, true), QStringLiteral("Continue"));
    // An empty button text counts as not set, so the cancel button falls back to its default
    // wording.
    const WalkInForm custom = formFrom(R"({"registerButtonText": "Join", "cancelButtonText": ""})");
    EXPECT_EQ(walkInSubmitText(custom, WalkInMode::host, false), QStringLiteral("Join"));
    EXPECT_EQ(walkInCancelText(custom), QStringLiteral("Cancel"));
    // The index starts at zero. Headings are words up to index 9, the tenth child, and from index
    // 10 on they use the number, one higher than the index.
    EXPECT_EQ(childHeading(0), QStringLiteral("First Child"));
    EXPECT_EQ(childHeading(9), QStringLiteral("Tenth Child"));
    EXPECT_EQ(childHeading(10), QStringLiteral("Child 11"));
}

}  // namespace
