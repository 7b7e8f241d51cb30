// The walk-in sheet over a recording backend: the form the configuration builds,
// the keyboard, validation, the opt-in step, creating by mode, the booking-found
// prompt at the desk and at the kiosk, and the package page that follows.

#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/walkin/open_walk_in.h"
#include "screens/walkin/package_select_sheet.h"
#include "screens/walkin/walk_in_children.h"
#include "screens/walkin/walk_in_field_rows.h"
#include "screens/walkin/walk_in_opt_ins.h"
#include "screens/walkin/walk_in_sheet.h"
#include "station_fixture.h"

#include <variant>

using namespace vorn;
using namespace vorn::test;

namespace {

// What one create answers: a registration, a refusal for matching bookings, or
// nothing (a failed create).
using CreateAnswer = std::variant<Registration, BookingFoundException, std::monostate>;

// Overrides just the three operations the form depends on: its configuration, the create and the
// next code. Everything else, such as the recorded stage moves and the poll count, is inherited
// from RecordingApi, so a test can read what the sheet did after the create from the same object.
class WalkInApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    std::optional<Json> fields;  // none: the configuration cannot be had
    // Used up from the front, one answer per create. Once the list is empty a create answers
    // nothing, which the sheet has to treat as a failure, so a test queues as many answers as it
    // expects creates to succeed or be refused.
    QList<CreateAnswer> createAnswers;
    // Holds the body of every create, refused ones included, in the order sent. After two refusals
    // and one success the accepted body is at index 2.
    QList<Json> bodies;
    // Starts as none, so pressing Generate yields no code until a test sets one.
    std::optional<QString> nextCode;

    QCoro::Task<FieldConfig> getConfigFields() override
    {
        // The throw happens inside a coroutine, so it is kept in the task and comes out where the
        // sheet awaits the configuration, as a real connection failure would.
        if (!fields) {
            throw TransportError("the Core cannot be reached");
        }
        co_return FieldConfig::fromJson(*fields);
    }

    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override
    {
        // Recorded before the answer is chosen, so that an attempt which then throws is still
        // counted.
        bodies.append(body);
        // With {foundBooking(), person(6, ...)} queued, the first create throws, the second
        // returns the registration with id 6 and a third would get monostate, the failed create.
        const CreateAnswer answer =
            createAnswers.isEmpty() ? CreateAnswer(std::monostate{}) : createAnswers.takeFirst();
        if (const auto* found = std::get_if<BookingFoundException>(&answer)) {
            throw *found;
        }
        if (const auto* r = std::get_if<Registration>(&answer)) {
            co_return *r;
        }
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<QString>> getNextCode() override { co_return nextCode; }
};

// The id 77 is used for no registration in these tests, so a recorded move for 77 can only be
// about the booking and not about the walk-in.
BookingFoundException foundBooking()
{
    FoundBooking b;
    b.id = 77;
    b.firstName = QStringLiteral("Ida");
    b.lastName = QStringLiteral("Holm");
    return BookingFoundException(QStringLiteral("This guest already has a booking today."), {b});
}

// Opens the sheet through the functions a station calls, not by constructing it. The outcome
// arrives later through `result` and `finished`, so a test submits, waits for `finished` and then
// reads `result`.
class WalkInSheetTest : public StationTest {
protected:
    WalkInSheetTest()
    {
        walkIn = std::make_shared<WalkInApi>(platform.clock);
        // The backend has to be in place before a sheet opens, because the sheet asks for its
        // configuration while opening. The station type set next is a default that the
        // booking-prompt cases replace.
        state->connection().useBackend(walkIn);
        state->settings().setStationType(StationType::host);
    }

    // Opens the sheet as a station would and waits for its configuration.
    WalkInSheet* openSheet(WalkInMode mode, QByteArray fields, bool withPackages = true)
    {
        // Empty text stands for a configuration that cannot be fetched and makes getConfigFields
        // throw. That differs from a JSON object with few keys, which is a valid configuration.
        walkIn->fields = fields.isEmpty() ? std::nullopt : std::optional(json::parse(fields));
        // A test may open more than one sheet. The window is made for the first, and later sheets
        // go over the same navigator.
        if (!navigator) {
            open(new QWidget);
        }
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine frame, whereas captures would vanish with the temporary lambda at the
        // first suspension. The returned task is dropped and the coroutine runs on by itself.
        [](WalkInSheetTest* self, WalkInMode mode, bool withPackages) -> QCoro::Task<> {
            std::optional<Registration> result;
            if (withPackages) {
                QCoro::Task<std::optional<Registration>> shown =
                    openWalkInSheet(*self->state, self->navigator->base(), mode);
                result = co_await std::move(shown);
            } else {
                QCoro::Task<std::optional<Registration>> shown =
                    askWalkIn(*self->state, self->navigator->base(), mode);
                result = co_await std::move(shown);
            }
            // Stored before `finished` is raised, so a test that has seen `finished` can read the
            // result of this sheet and not that of an earlier one.
            self->result = result;
            self->finished = true;
        }(this, mode, withPackages);
        WalkInSheet* sheet = nullptr;
        // A test that goes on too early would find no inputs, so this waits until the top modal
        // holds a WalkInSheet and its configuration has been handled. EXPECT is used because
        // ASSERT cannot return from a function with a value, hence callers check the pointer
        // themselves.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                sheet = modal<BottomSheet>() ? qobject_cast<WalkInSheet*>(
                                                   modal<BottomSheet>()->content())
                                             : nullptr;
                return sheet && !sheet->isLoading();
            },
            5000));
        settle();
        return sheet;
    }

    // Looks at the last modal, the topmost one, and gives null if that is of another type. This is
    // what lets a test wait for a Dialog while the BottomSheet is still open beneath it.
    template <typename T>
    T* modal() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<T*>(modals.last());
    }

    // Null when the form has no input under that key, and also when the input is not a text field.
    // Choice inputs are reached through sheet->choice() instead.
    static TextField* field(WalkInSheet* sheet, const char* key)
    {
        return qobject_cast<TextField*>(sheet->input(QLatin1String(key)));
    }

    void press(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    std::shared_ptr<WalkInApi> walkIn;
    std::optional<Registration> result;
    // Not cleared by openSheet, so a test that opens a second sheet has to reset it first.
    bool finished = false;
};

// One input holds the whole name, and the body splits it at the first blank: "Mary Ann Smith"
// becomes "Mary" and "Ann Smith". The photo code appears because of photoCodeMode, although the
// field list does not mention it.
TEST_F(WalkInSheetTest, FullNameFormByKeyboardSendsTheBodyAndCloses)
{
    walkIn->createAnswers = {person(5, QStringLiteral("Mary"), QStringLiteral("Ann Smith"))};
    WalkInSheet* sheet = openSheet(WalkInMode::host, R"({
        "firstAndLast": false, "photoCodeMode": "auto+manual",
        "fields": [{"field": "name", "label": "Guest", "enabled": true, "required": true},
                   {"field": "email", "label": "Email", "enabled": true},
                   {"field": "postalCode", "label": "ZIP", "enabled": true}]})");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Add Walk-In"));
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Add"));
    TextField* name = field(sheet, "fullname");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->accessibleName(), QStringLiteral("Guest *"));
    EXPECT_EQ(field(sheet, "code")->accessibleName(), QStringLiteral("Photo Code (optional)"));
    EXPECT_EQ(field(sheet, "postalCode")->accessibleName(), QStringLiteral("ZIP"));
    EXPECT_TRUE(name->hasFocus());

    // Tab follows the form from top to bottom, the buttons last.
    QList<QWidget*> order{name};
    // Six presses from the name give seven widgets. Each key goes to whatever has the focus at
    // that moment, so a widget missing from the chain or out of place shifts the rest of the list.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (QList<QWidget*>{name, field(sheet, "code"), sheet->generateButton(),
                                      field(sheet, "email"), field(sheet, "postalCode"),
                                      sheet->cancelButton(), sheet->submitButton()}));
    // The walk above ended on the submit button, so the focus goes back to the top before typing.
    name->setFocus();

    QTest::keyClicks(name, QStringLiteral("Mary Ann Smith"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(field(sheet, "code")->hasFocus()) << "Return moves on";
    QTest::keyClicks(field(sheet, "code"), QStringLiteral("k7q"));
    QTest::keyClick(field(sheet, "code"), Qt::Key_Return);
    // The email is left empty. Return still moves on, and the expected body has no "email" key
    // rather than an empty one.
    QTest::keyClick(field(sheet, "email"), Qt::Key_Return);
    QTest::keyClicks(field(sheet, "postalCode"), QStringLiteral("90210"));
    const int polls = api->polls;
    QTest::keyClick(field(sheet, "postalCode"), Qt::Key_Return);  // the last submits

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    ASSERT_EQ(walkIn->bodies.size(), 1);
    // Comparing the dumped text fixes the order of the keys as well as their values. It also shows
    // the typed "k7q" sent in capitals and a group size of 1 although the form has no such field.
    EXPECT_EQ(json::dump(walkIn->bodies[0]),
              QByteArray(R"({"first_name":"Mary","last_name":"Ann Smith","group_size":1,)"
                         R"("source_type":1,"postal_code":"90210","code":"K7Q"})"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, 5);
    EXPECT_TRUE(walkIn->calls.isEmpty()) << "no check-in unless the event asks for it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return walkIn->polls > polls; }, 5000)) << "refreshes";
}

// When the configuration throws, the form falls back to separate first and last names, both
// required. The test then goes through three submits: one stopped by validation, one the Core
// answers with nothing, and one that succeeds.
TEST_F(WalkInSheetTest, WithoutAConfigurationANameIsAskedAndAFailedCreateKeepsTheForm)
{
    WalkInSheet* sheet = openSheet(WalkInMode::capture, {});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Register + Start"));
    EXPECT_EQ(sheet->input(QStringLiteral("code")), nullptr) << "the Core assigns codes";
    press(sheet->submitButton());
    EXPECT_EQ(sheet->error(), QStringLiteral("First and last name are required"));
    // Validation stops the submit before a request is made, so the Core sees no half-filled
    // registration.
    EXPECT_TRUE(walkIn->bodies.isEmpty());

    QTest::keyClicks(field(sheet, "first"), QStringLiteral("Bo"));
    QTest::keyClicks(field(sheet, "last"), QStringLiteral("Li"));
    press(sheet->submitButton());  // the Core answers nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->error().has_value(); }, 5000));
    EXPECT_EQ(sheet->error(), QStringLiteral("Could not create registration"));
    EXPECT_TRUE(sheet->errorLabel()->isVisible());
    // After a failed create both the text and the button must be usable again, since the last part
    // of this test submits the same form without retyping.
    EXPECT_EQ(field(sheet, "first")->text(), QStringLiteral("Bo"));
    EXPECT_TRUE(sheet->submitButton()->isEnabled());

    // The camera creates, checks in and starts in one go.
    walkIn->createAnswers = {person(9, QStringLiteral("Bo"), QStringLiteral("Li"),
                                    QStringLiteral("registered"))};
    press(sheet->submitButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    // The order counts: the guest is checked in before the session is started, and both moves
    // carry the id from the create's answer. The answer's status "registered" is what leaves a
    // check-in to do.
    EXPECT_EQ(walkIn->calls, (QList<RecordingApi::Call>{{StageMove::checkIn, 9},
                                                        {StageMove::start, 9}}));
}

// Email is optional as a field, yet the form-wide rule asks for email or phone. The override lets
// the guest decline, which is remembered while moving between the two steps and reported in the
// body.
TEST_F(WalkInSheetTest, ContactRuleWithTheOverrideThenTheOptInStep)
{
    walkIn->createAnswers = {person(3, QStringLiteral("Ann"), QStringLiteral("Lee"))};
    editData(*state, [](StationData& d) { d.config.autoCheckinWalkins = true; });
    WalkInSheet* sheet = openSheet(WalkInMode::host, R"({
        "requireEmailOrPhone": true, "allowRequiredOverride": true,
        "fields": [{"field": "name", "label": "Name", "enabled": true, "required": true},
                   {"field": "email", "label": "Email", "enabled": true}],
        "optIns": [{"key": "news", "label": "News"},
                   {"key": "terms", "label": "Terms", "required": true}]})");
    ASSERT_NE(sheet, nullptr);
    // With opt-ins configured the first step does not create anything yet, so its button says
    // "Continue". The creating label "Add" moves to the second step.
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Continue"));
    QTest::keyClicks(field(sheet, "first"), QStringLiteral("Ann"));
    QTest::keyClicks(field(sheet, "last"), QStringLiteral("Lee"));
    press(sheet->submitButton());
    EXPECT_EQ(sheet->error(), QStringLiteral("Email or phone number is required"));
    ASSERT_TRUE(sheet->declinedButton()->isVisible());

    press(sheet->declinedButton());
    ASSERT_TRUE(sheet->showsOptIns());
    EXPECT_FALSE(sheet->error());
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Add"));
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("Back"));
    OptInStep* step = sheet->optInStep();
    // The boxes come in the order of the configuration, so index 1 is "terms", the required one.
    ASSERT_EQ(step->boxes().size(), 2);
    EXPECT_EQ(step->boxes()[1]->accessibleName(), QStringLiteral("Terms *"));

    press(sheet->submitButton());
    EXPECT_EQ(sheet->error(), QStringLiteral("Please accept all required items marked with *"));
    press(sheet->cancelButton());  // Back
    EXPECT_FALSE(sheet->showsOptIns());
    EXPECT_FALSE(sheet->error());
    press(sheet->submitButton());
    ASSERT_TRUE(sheet->showsOptIns()) << "the guest declined once; it stays so";
    // `step` was fetched before going back, so this relies on the sheet keeping the same OptInStep
    // when the guest returns to it.
    step->boxes()[1]->click();
    press(sheet->submitButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    ASSERT_EQ(walkIn->bodies.size(), 1);
    const Json& body = walkIn->bodies[0];
    EXPECT_EQ(body["data_declined"], true);
    EXPECT_FALSE(body.contains("email"));
    // Each opt-in is sent with its state, so the unticked "news" goes out as false and is not left
    // out.
    EXPECT_EQ(body["optins"], (Json{{"news", false}, {"terms", true}}));
    EXPECT_EQ(walkIn->calls, (QList<RecordingApi::Call>{{StageMove::checkIn, 3}}))
        << "the desk checks the walk-in in when the event says so";
}

// Fills a form with repeated, chosen and custom inputs and checks how they are folded into one
// flat body. The name is enabled but not required and stays empty, so it must neither block the
// submit nor appear in the body.
TEST_F(WalkInSheetTest, ChildrenChoicesGroupSizeAndCustomFields)
{
    WalkInSheet* sheet = openSheet(WalkInMode::host, R"({
        "allowMultiple": true, "petTypeOptions": ["Dog", "Cat"],
        "fields": [{"field": "name", "label": "Name", "enabled": true},
                   {"field": "childName", "label": "Children", "enabled": true},
                   {"field": "childWishlist", "label": "Wish", "enabled": true},
                   {"field": "groupSize", "label": "Group Size", "enabled": true},
                   {"field": "petType", "label": "Pet", "enabled": true}],
        "customFields": [{"field": "shirt", "label": "Shirt", "required": true},
                         {"field": "color", "label": "Color", "type": "select",
                          "options": ["Red", "Green"]}]})");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(field(sheet, "custom:shirt")->accessibleName(), QStringLiteral("Shirt *"));

    ChildrenBlock* kids = sheet->children();
    ASSERT_NE(kids, nullptr);
    press(kids->addButton());
    press(kids->addButton());
    ASSERT_EQ(kids->cards().size(), 3);
    // The first card offers no removal even when there are three, so at least one card remains.
    // isVisibleTo asks about the button relative to the block, whatever is shown around it.
    EXPECT_FALSE(kids->cards()[0]->removeButton()->isVisibleTo(kids));
    EXPECT_EQ(kids->cards()[2]->nameInput()->accessibleName(), QStringLiteral("Third Child Name"));
    EXPECT_EQ(kids->cards()[0]->ageInput(), nullptr) << "no age unless enabled";
    kids->cards()[0]->nameInput()->setText(QStringLiteral("Ann"));
    kids->cards()[2]->nameInput()->setText(QStringLiteral("Bo"));
    kids->cards()[2]->wishlistInput()->setText(QStringLiteral("sled"));
    // Names are now "Ann", blank, "Bo". Removing the middle card moves Bo to second place, and the
    // next add makes a blank third card. The labels follow the position, so the new card is again
    // "Third Child Name".
    press(kids->cards()[1]->removeButton());
    press(kids->addButton());
    ASSERT_EQ(kids->cards().size(), 3);
    EXPECT_EQ(kids->cards()[2]->nameInput()->accessibleName(), QStringLiteral("Third Child Name"));
    EXPECT_TRUE(kids->cards()[2]->nameInput()->hasFocus());

    GroupSizeStepper* group = sheet->groupSize();
    // The size starts at 1, its lower end, so the smaller button is off. Two steps up and one down
    // give 1, 2, 3, 2.
    EXPECT_FALSE(group->smallerButton()->isEnabled());
    press(group->largerButton());
    press(group->largerButton());
    press(group->smallerButton());
    EXPECT_EQ(group->value(), 2);

    // Choice fields: an option, then "Clear".
    ChoiceField* pet = sheet->choice(QStringLiteral("petType"));
    press(pet);
    ASSERT_NE(modal<ActionSheet>(), nullptr);
    // Two options plus the entry that empties the field. Index 1 is therefore "Cat" and index 2
    // "Clear".
    ASSERT_EQ(modal<ActionSheet>()->buttons().size(), 3);
    EXPECT_EQ(modal<ActionSheet>()->buttons()[2]->text(), QStringLiteral("Clear"));
    press(modal<ActionSheet>()->buttons()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pet->value() == QStringLiteral("Cat"); }, 5000));
    ChoiceField* color = sheet->choice(QStringLiteral("custom:color"));
    press(color);
    press(modal<ActionSheet>()->buttons()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return color->value().has_value(); }, 5000));
    // The trailing blank is there on purpose: the body is expected to hold "M".
    field(sheet, "custom:shirt")->setText(QStringLiteral("M "));

    walkIn->createAnswers = {person(8, QStringLiteral("X"), QStringLiteral("Y"))};
    press(sheet->submitButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    const Json& body = walkIn->bodies.at(0);
    EXPECT_FALSE(body.contains("first_name")) << "a name the event does not require";
    // Blank cards are skipped when joining, so the third card leaves no trailing separator. The
    // wish belongs to Bo but is sent as plain "sled", without a placeholder for Ann.
    EXPECT_EQ(body["child_name"], "Ann; Bo");
    EXPECT_EQ(body["child_wishlist"], "sled");
    EXPECT_FALSE(body.contains("child_age"));
    EXPECT_EQ(body["group_size"], 2);
    EXPECT_EQ(body["pet_type"], "Cat");
    // The custom fields travel as one string containing JSON, not as a nested object. Their order
    // is that of the configuration: "shirt" comes first although the colour was chosen before it
    // was filled in.
    EXPECT_EQ(body["custom_fields"], R"({"shirt":"M","color":"Red"})");
}

// The same catalog and guest go through both ways of opening the sheet. `kiosk` here just selects
// askWalkIn, which ends with the sheet, over openWalkInSheet, which goes on to the packages; the
// station type stays host.
TEST_F(WalkInSheetTest, ThePackagePageFollowsOnlyWhenTheCatalogOffersPackages)
{
    CatalogData catalog;
    catalog.enabled = true;
    catalog.packages = {CatalogPackage{.id = 1, .name = QStringLiteral("Classic")}};
    editData(*state, [&](StationData& d) { d.catalog = catalog; });
    for (const bool kiosk : {true, false}) {
        // The first pass leaves this true, and the second pass must see it false while the package
        // page is open.
        finished = false;
        walkIn->createAnswers = {person(4, QStringLiteral("Al"), QStringLiteral("Bo"))};
        WalkInSheet* sheet = openSheet(WalkInMode::host, R"({"firstAndLast": false})", !kiosk);
        ASSERT_NE(sheet, nullptr);
        QTest::keyClicks(field(sheet, "fullname"), QStringLiteral("Al Bo"));
        press(sheet->submitButton());
        if (kiosk) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000)) << "the sheet alone";
            EXPECT_EQ(navigator->depth(), 0);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return topPage<PackageSelectSheet>(); }, 5000));
            EXPECT_FALSE(finished);
            // Leaving the package page without choosing still ends the flow with the registration,
            // since the guest was created before the page appeared.
            topPage<PackageSelectSheet>()->dismiss();
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
        }
        EXPECT_EQ(result->id, 4);
    }
}

// A typed code must survive a Generate that yields nothing, and be replaced when a code does come
// back.
TEST_F(WalkInSheetTest, GenerateFillsTheCodeOnlyWhenOneComesBack)
{
    WalkInSheet* sheet = openSheet(WalkInMode::host, R"({"photoCodeMode": "auto+manual"})");
    ASSERT_NE(sheet, nullptr);
    field(sheet, "code")->setText(QStringLiteral("OLD"));
    press(sheet->generateButton());
    EXPECT_EQ(field(sheet, "code")->text(), QStringLiteral("OLD"));
    walkIn->nextCode = QStringLiteral("Q42");
    press(sheet->generateButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return field(sheet, "code")->text() == u"Q42"; }, 5000));
}

struct FoundCase {
    const char* name;
    StationType station;
    int button;  // pressed in the prompt; -1: Escape
    bool closes;
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages; otherwise it
// would print the bytes of the struct.
void PrintTo(const FoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class BookingFoundTest : public WalkInSheetTest,
                         public ::testing::WithParamInterface<FoundCase> {};

// The first create is refused for the booking found. The second answer is there for a case that
// submits again, and the cases that stay open must leave a form that can be sent once more.
TEST_P(BookingFoundTest, ThePromptsAnswer)
{
    const FoundCase c = GetParam();
    // Replaces the host type set by the fixture, and does so before the sheet opens. The walk-in
    // mode stays host in all cases, so the difference comes from the station type.
    state->settings().setStationType(c.station);
    walkIn->createAnswers = {foundBooking(), person(6, QStringLiteral("Ida"), QStringLiteral("Holm"))};
    WalkInSheet* sheet = openSheet(WalkInMode::host, R"({"firstAndLast": false})");
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(field(sheet, "fullname"), QStringLiteral("Ida Holm"));
    press(sheet->submitButton());
    Dialog* prompt = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (prompt = modal<Dialog>()) != nullptr; }, 5000));
    if (c.button < 0) {
        QTest::keyClick(prompt, Qt::Key_Escape);
    } else {
        press(prompt->buttons().at(c.button));
    }
    settle();
    if (c.closes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    } else {
        settle();
        EXPECT_FALSE(finished);
        EXPECT_EQ(field(sheet, "fullname")->text(), QStringLiteral("Ida Holm"));
        // Besides the typed name, the sheet must have left its submitting state; otherwise the
        // form would look usable but not accept another try.
        EXPECT_FALSE(sheet->isSubmitting());
    }
}

// Staff: check in their booking, it's someone else, Back. Customer: OK, someone else.
INSTANTIATE_TEST_SUITE_P(
    Stations, BookingFoundTest,
    ::testing::Values(FoundCase{"DeskBackKeepsTheForm", StationType::host, 2, false},
                      FoundCase{"DeskEscapeKeepsTheForm", StationType::host, -1, false},
                      FoundCase{"KioskOkCloses", StationType::kiosk, 0, true},
                      FoundCase{"DeskChecksTheBookingIn", StationType::host, 0, true},
                      FoundCase{"DeskMakesTheWalkIn", StationType::host, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One sheet goes through three creates. The first is refused and its booking's check-in fails, the
// second is refused again, and the third, sent from the prompt with the override, gives the
// registration with id 6.
TEST_F(WalkInSheetTest, CheckingTheBookingInOrOverridingIt)
{
    walkIn->createAnswers = {foundBooking(), foundBooking(),
                             person(6, QStringLiteral("Ida"), QStringLiteral("Holm"))};
    WalkInSheet* sheet = openSheet(WalkInMode::capture, R"({"firstAndLast": false})");
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(field(sheet, "fullname"), QStringLiteral("Ida Holm"));

    // A check-in the Core refuses leaves the sheet open.
    walkIn->moveAnswer = false;
    press(sheet->submitButton());
    Dialog* prompt = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (prompt = modal<Dialog>()) != nullptr; }, 5000));
    press(prompt->buttons().at(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->error().has_value(); }, 5000));
    EXPECT_EQ(sheet->error(), QStringLiteral("Could not check in their booking"));
    // Only the check-in is recorded, with no start after it, although the camera would normally
    // start the session too.
    EXPECT_EQ(walkIn->calls, (QList<RecordingApi::Call>{{StageMove::checkIn, 77}}));

    // "It's someone else" sends the body again with the override, from the camera.
    walkIn->moveAnswer = true;
    walkIn->calls.clear();
    press(sheet->submitButton());
    // A new submit brings a new prompt, so the pointer is fetched again and the one from the first
    // round is not reused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (prompt = modal<Dialog>()) != nullptr; }, 5000));
    press(prompt->buttons().at(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    ASSERT_EQ(walkIn->bodies.size(), 3);
    EXPECT_EQ(walkIn->bodies[2]["walkin_not_booking"], true);
    EXPECT_EQ(walkIn->bodies[2]["station"], "camera");
    EXPECT_EQ(walkIn->bodies[2]["first_name"], "Ida");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, 6);
}

}  // namespace
