// The edit registration page: what it opens with, the body it sends, a save that
// fails, Escape during a save, and the detail page that offers it.

#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/overlay_layer.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "qt_printers.h"
#include "screens/registration/edit_registration_model.h"
#include "screens/registration/edit_registration_sheet.h"
#include "station_fixture.h"
#include "widgets/customer_detail_sheet.h"

#include <QLabel>

using namespace vorn;
using namespace vorn::test;

namespace {

// Covers editing a registration at three levels: the functions that fill the form and build the
// JSON body, the edit page over a recording backend, and the detail page that opens it. Page tests
// set api->updateAnswer before saving, where an empty answer makes the save fail. They open the
// page with openPage(), work its widgets, then read api->updates for what was sent and result and
// finished for how the page closed. Saving and closing run in coroutines, so a check on their
// outcome first waits with qWaitFor or settle().
Registration guest()
{
    // Pet type and pet breed stay unset on purpose: the tests below use them as the absent values.
    Registration r;
    r.id = 42;
    r.firstName = QStringLiteral("Ana");
    r.lastName = QStringLiteral("Berg");
    r.email = QStringLiteral("ana@example.com");
    r.phone = QStringLiteral("555-0102");
    r.code = QStringLiteral("K100");
    r.childName = QStringLiteral("Leo");
    r.groupSize = 3;
    r.postalCode = QStringLiteral("94110");
    r.notes = QStringLiteral("Loves reindeer");
    return r;
}

TEST(EditRegistrationModel, OpensWithTheRegistrationsValues)
{
    Registration r = guest();
    r.groupSize = 0;
    r.code = QStringLiteral("__TEST__");
    const EditValues v = editValuesFrom(r);
    EXPECT_EQ(v.groupSize, 1) << "a group of 0 opens as 1";
    EXPECT_TRUE(v.code.isEmpty()) << "the test code is not shown";
    EXPECT_EQ(v.first, QStringLiteral("Ana"));
    EXPECT_EQ(v.children, QStringLiteral("Leo"));
    EXPECT_TRUE(v.petType.isEmpty()) << "absent as empty";
}

TEST(EditRegistrationModel, BodyTrimsAndSendsNullForEmptiedInputs)
{
    const Registration r = guest();
    EditValues v = editValuesFrom(r);
    v.first = QStringLiteral("  Anna ");
    // A blank last name goes out as "" while a blank phone becomes null, so the name stays a
    // string in the body.
    v.last = QStringLiteral("   ");
    v.phone = QStringLiteral("  ");
    v.notes.clear();
    // The pet type was absent before and is now sent trimmed. The breed is left alone, so its
    // empty input goes out as null.
    v.petType = QStringLiteral(" Dog ");
    v.groupSize = 4;
    const Json body = editBody(v, r);
    // Comparing the dumped text, not single keys, also pins the order of the keys and shows that
    // no other key is sent.
    EXPECT_EQ(
        json::dump(body),
        QByteArray(R"({"first_name":"Anna","last_name":"","email":"ana@example.com",)"
                   R"("phone":null,"code":"K100","child_name":"Leo","group_size":4,)"
                   R"("postal_code":"94110","pet_type":"Dog","pet_breed":null,"notes":null})"));
}

TEST(EditRegistrationModel, ATestCustomerStaysATestCustomer)
{
    Registration r = guest();
    r.code = QStringLiteral("__TEST__");
    // The form hides the test code, so v.code is empty here. editBody() takes the registration as
    // well because only r.code tells a hidden code from a missing one. It then leaves the key out,
    // since a null would read as a cleared code.
    EditValues v = editValuesFrom(r);
    EXPECT_FALSE(editBody(v, r).contains("code")) << "the test code is kept as it is";
    v.code = QStringLiteral("K200");
    EXPECT_EQ(editBody(v, r)["code"], "K200") << "a code typed in replaces it";
}

// Runs the edit page as on a camera station. Each test can open the page more than once, since
// openPage() reuses a navigator that is already there.
class EditRegistrationPageTest : public StationTest {
protected:
    EditRegistrationPageTest() { state->settings().setStationType(StationType::camera); }

    // Opens the page over a plain base and keeps the outcome of show().
    EditRegistrationSheet* openPage(const Registration& r)
    {
        // A second call in the same test finds the navigator in place and shows the page over the
        // same base.
        if (!navigator) {
            open(new QWidget);
        }
        // The lambda captures nothing and takes its values as parameters. Parameters are copied
        // into the coroutine's frame and outlive the call, while captures would die with the
        // temporary lambda at the first suspension.
        [](EditRegistrationPageTest* self, Registration registration) -> QCoro::Task<> {
            QPointer<Navigator> nav(self->navigator);
            QCoro::Task<std::optional<bool>> shown =
                EditRegistrationSheet::show(nav->base(), *self->state, std::move(registration));
            const std::optional<bool> result = co_await std::move(shown);
            // The result is stored before finished is set, so a test that waits for finished reads
            // the outcome of this page.
            self->result = result;
            self->finished = true;
        }(this, r);
        settle();
        return topPage<EditRegistrationSheet>();
    }

    // Gives the newest modal, or null when none is open or the newest isn't a Dialog, so it can be
    // polled until a dialog appears.
    Dialog* openDialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // True after a save and empty after leaving without one. Empty is also the starting value, so
    // finished has to be read with it to tell "left" from "still open".
    std::optional<bool> result;
    bool finished = false;
};

TEST_F(EditRegistrationPageTest, ClearingThePhoneSavesNullAndClosesWithTrue)
{
    Registration saved = guest();
    saved.phone.reset();
    api->updateAnswer = saved;
    EditRegistrationSheet* page = openPage(guest());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->phoneInput()->text(), QStringLiteral("555-0102"));
    EXPECT_EQ(page->groupSizeLabel()->text(), QStringLiteral("3"));

    page->phoneInput()->clear();
    // Taken before the click, so that the reload after the save shows as a higher count.
    const int polls = api->polls;
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, true);
    ASSERT_EQ(api->updates.size(), 1);
    EXPECT_TRUE(api->updates[0]["phone"].is_null());
    EXPECT_EQ(api->updates[0]["first_name"], "Ana");
    EXPECT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 5000)) << "reloads";
    // Depth 0 means that the edit page is gone and the base is showing again.
    EXPECT_EQ(navigator->depth(), 0);
}

TEST_F(EditRegistrationPageTest, AFailedSaveSaysSoAndKeepsWhatWasTyped)
{
    api->updateAnswer.reset();  // the Core refuses
    EditRegistrationSheet* page = openPage(guest());
    ASSERT_NE(page, nullptr);
    page->firstInput()->setText(QStringLiteral("Annabel"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    Dialog* dialog = nullptr;
    // The condition also assigns dialog, so the pointer is set as soon as the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->accessibleName(), QStringLiteral("Couldn't save"));
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("The change was not saved. Please try again.")));
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);  // "OK"
    settle();
    // Comparing the pointers shows that this is the same page with its inputs, not a new one
    // opened from the old registration.
    EXPECT_EQ(topPage<EditRegistrationSheet>(), page) << "the page stays";
    EXPECT_EQ(page->firstInput()->text(), QStringLiteral("Annabel"));
    EXPECT_FALSE(page->isSaving());
    EXPECT_TRUE(page->cancelButton()->isEnabled());
    EXPECT_FALSE(finished);

    // Cancel works again after the failure, and it closes with an empty result because nothing was
    // saved.
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(EditRegistrationPageTest, EscapeLeavesOnlyWhenNothingIsSaving)
{
    // The backend records the update and then holds its answer until the gate opens, which leaves
    // the page in the middle of a save for the checks below.
    api->holdUpdates = true;
    api->updateAnswer = guest();
    EditRegistrationSheet* page = openPage(guest());
    ASSERT_NE(page, nullptr);
    page->firstInput()->setFocus();
    QTest::keyClick(page->firstInput(), Qt::Key_Return);  // Return saves
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->updates.size() == 1; }, 5000));
    EXPECT_TRUE(page->isSaving());
    EXPECT_FALSE(page->cancelButton()->isEnabled());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    QTest::keyClick(page->firstInput(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(topPage<EditRegistrationSheet>(), page) << "not while saving";

    // The answer arrives now and the page closes with true: the Escape pressed during the save
    // wasn't kept for later.
    api->gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, true);

    // Without this reset the wait below would succeed at once on the first opening's outcome. The
    // result still holds true from then, so the empty value checked at the end must come from this
    // second page.
    finished = false;
    page = openPage(guest());
    ASSERT_NE(page, nullptr);
    page->notesInput()->setFocus();
    QTest::keyClick(page->notesInput(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, std::nullopt);
    EXPECT_TRUE(api->updates.size() == 1) << "nothing sent";
}

TEST_F(EditRegistrationPageTest, GroupSizeNeverBelowOneAndInputsNamedByTheirLabels)
{
    Registration r = guest();
    // Starting at 2 puts the limit one press away: 2 goes to 1, which turns the button off, and
    // two presses up give 3.
    r.groupSize = 2;
    EditRegistrationSheet* page = openPage(r);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->smallerButton()->isEnabled());
    QTest::mouseClick(page->smallerButton(), Qt::LeftButton);
    EXPECT_EQ(page->groupSize(), 1);
    EXPECT_FALSE(page->smallerButton()->isEnabled());
    QTest::mouseClick(page->largerButton(), Qt::LeftButton);
    QTest::mouseClick(page->largerButton(), Qt::LeftButton);
    EXPECT_EQ(page->groupSize(), 3);

    // Pairs each input with its expected name. The loop below looks for that name twice, as the
    // input's accessible name and among the labels on the page, so a renamed label can't drift
    // from what a screen reader says.
    const std::pair<QWidget*, const char*> named[] = {
        {page->firstInput(), "First name"},   {page->lastInput(), "Last name"},
        {page->emailInput(), "Email"},        {page->phoneInput(), "Phone"},
        {page->codeInput(), "Photo code"},    {page->childrenInput(), "Children"},
        {page->postalInput(), "Postal code"}, {page->petTypeInput(), "Pet type"},
        {page->petBreedInput(), "Pet breed"}, {page->notesInput(), "Notes"}};
    QStringList labels;
    for (auto* label : page->findChildren<ThemedLabel*>()) {
        labels.append(label->text());
    }
    for (const auto& [input, name] : named) {
        EXPECT_EQ(input->accessibleName(), QString::fromLatin1(name));
        EXPECT_TRUE(labels.contains(QString::fromLatin1(name))) << name << " is shown";
    }
    EXPECT_EQ(page->emailInput()->kind(), InputKind::email);
    EXPECT_EQ(page->phoneInput()->kind(), InputKind::phone);
    EXPECT_EQ(page->navigationBar()->title(), QStringLiteral("Edit Registration"));
}

TEST_F(EditRegistrationPageTest, DetailPageOffersEditWhereGivenAndShowsTheSavedGuest)
{
    open(new QWidget);
    // Never pushed on the navigator: the missing Edit button can be seen right after construction.
    CustomerDetailSheet plain(guest(), {});
    EXPECT_EQ(plain.editButton(), nullptr) << "no editor, no Edit";

    Registration saved = guest();
    saved.firstName = QStringLiteral("Annabel");
    // The test never touches the phone input, so only the backend's answer lacks the phone. The
    // missing row at the end therefore shows that the detail page takes over the answer and not
    // the typed form.
    saved.phone.reset();
    api->updateAnswer = saved;
    auto* detail = new CustomerDetailSheet(guest(), {}, {}, registrationEditor(*state));
    navigator->push(detail);
    settle();
    ASSERT_NE(detail->editButton(), nullptr);
    EXPECT_EQ(detail->editButton()->text(), QStringLiteral("Edit"));
    QTest::mouseClick(detail->editButton(), Qt::LeftButton);
    settle();
    auto* page = topPage<EditRegistrationSheet>();
    ASSERT_NE(page, nullptr);
    page->firstInput()->setText(QStringLiteral("Annabel"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    // Waits for the very detail page that was pushed, which has to update itself in place and not
    // be replaced by a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topPage<CustomerDetailSheet>() == detail; }, 5000));
    settle();
    EXPECT_EQ(detail->navigationBar()->title(), QStringLiteral("Annabel Berg"));
    QStringList rows;
    for (int i = 0; i < detail->detailsSection()->rowCount(); ++i) {
        rows.append(qobject_cast<ListRow*>(detail->detailsSection()->row(i))->title());
    }
    EXPECT_FALSE(rows.contains(QStringLiteral("Phone"))) << "the details as saved";
}

}  // namespace
