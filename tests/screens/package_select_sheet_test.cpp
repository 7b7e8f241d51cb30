// The package page over a recording backend: choosing, the total, the one upsell
// question, a failed save, "Skip", and the way out when skipping is not allowed.

#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/overlay_layer.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/walkin/package_card.h"
#include "screens/walkin/package_select_sheet.h"
#include "station_fixture.h"

#include <QLabel>

using namespace vorn;
using namespace vorn::test;

namespace {

// Stands in for the Core when a selection is saved. A test reads what was sent from `selections`
// and scripts the outcomes through `answers`; a test that sets no answers gets a failed save.
class SelectionApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    // The defaulted equality compares id, package and quantities together, so a test can check the
    // whole list of saves in one expectation.
    struct Selection {
        qint64 id = 0;
        std::optional<qint64> packageId;
        AddonQuantities quantities;
        bool operator==(const Selection&) const = default;
    };
    QList<Selection> selections;
    QList<bool> answers;  // taken in order; failure once they run out

    QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                          AddonQuantities quantities) override
    {
        // The call is recorded before the answer is taken, so a refused save is counted too.
        selections.append({id, packageId, quantities});
        co_return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// Print is both suggested by Classic and listed under "also_like", which lets the tests see that
// it is shown once. Each of the two nudges names an add-on that is on offer with Classic, so
// choosing Print or Globe there removes one question.
CatalogData catalog(bool allowNoPackage = true)
{
    Json document = json::parse(QByteArray(R"({
        "enabled": true,
        "packages": [
            {"id": 1, "name": "Classic", "base_price": 25, "compare_at_price": 25,
             "suggested_addons": [{"id": 10, "name": "Print", "price": 4.5}]},
            {"id": 2, "name": "Deluxe", "base_price": 40, "compare_at_price": 55,
             "is_featured": true, "featured_label": "Best value",
             "suggested_addons": [{"id": 11, "name": "Mug", "price": 15}]}],
        "also_like": [{"id": 10, "name": "Print", "price": 4.5},
                      {"id": 12, "name": "Globe", "price": 22}],
        "nudges": [{"addon": {"id": 10, "name": "Print", "price": 4.5}, "nudge_text": ""},
                   {"addon": {"id": 12, "name": "Globe", "price": 22},
                    "nudge_text": "A snow globe too?"}]})"));
    // Written into the parsed document before `fromJson`, so the flag takes the same path as the
    // other catalog fields.
    document["allow_no_package"] = allowNoPackage;
    return CatalogData::fromJson(document);
}

class PackageSelectTest : public StationTest {
protected:
    PackageSelectTest()
    {
        // The backend is replaced before a page is opened, so the saves a page makes arrive in
        // `selectionApi`.
        selectionApi = std::make_shared<SelectionApi>(platform.clock);
        state->connection().useBackend(selectionApi);
    }

    // Puts the catalog into the state first, then shows the sheet over an empty base widget and
    // returns it once events have settled. The sheet's outcome arrives later in `result` and
    // `finished`.
    PackageSelectSheet* openPage(const CatalogData& c)
    {
        editData(*state, [&](StationData& d) { d.catalog = c; });
        open(new QWidget);
        // The fixture is passed as a parameter and not captured: the lambda object is gone after
        // this statement, while the coroutine still waits in `co_await`. A parameter is kept in
        // the coroutine's frame, a capture would dangle.
        [](PackageSelectTest* self) -> QCoro::Task<> {
            QCoro::Task<std::optional<bool>> shown = PackageSelectSheet::show(
                self->navigator->base(), *self->state,
                person(42, QStringLiteral("Ida"), QStringLiteral("Holm")));
            const std::optional<bool> result = co_await std::move(shown);
            self->result = result;
            self->finished = true;
        }(this);
        settle();
        return topPage<PackageSelectSheet>();
    }

    // Looks at the last modal in the overlay's list. The result is null when there is none, or
    // when that modal is not a `Dialog`, so tests can poll it until the nudge appears.
    Dialog* dialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    void press(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    std::shared_ptr<SelectionApi> selectionApi;
    std::optional<bool> result;
    // Needed beside `result`, which is empty both while the sheet is still open and after it was
    // closed without a save.
    bool finished = false;
};

TEST_F(PackageSelectTest, ChoosingAddsUpAndSwitchingPackagesClearsAddOns)
{
    PackageSelectSheet* page = openPage(catalog());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Select a Package"));
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Classic has 25 for both prices, so no label is made; Deluxe at 40 against 55 gets one.
    EXPECT_EQ(page->cardFor(1)->compareAtLabel(), nullptr) << "equal to the price";
    ASSERT_NE(page->cardFor(2)->compareAtLabel(), nullptr);
    EXPECT_EQ(page->cardFor(2)->compareAtLabel()->text(), QStringLiteral("$55.00"));
    EXPECT_TRUE(page->cardFor(2)->compareAtLabel()->font().strikeOut());
    EXPECT_TRUE(page->addonRows().isEmpty());

    press(page->cardFor(1));
    EXPECT_TRUE(page->cardFor(1)->isSelectedCard());
    // The package's own add-on, then only the "also like" one it does not suggest.
    ASSERT_EQ(page->addonRows().size(), 2);
    EXPECT_EQ(page->addonRows()[1]->addon().id, 12);
    AddonRow* print = page->addonRowFor(10);
    // The quantity starts at zero, so there is nothing to take away.
    EXPECT_FALSE(print->fewerButton()->isEnabled());
    press(print->moreButton());
    press(print->moreButton());
    // 25.00 for Classic plus two prints at 4.50 makes 34.00.
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Save — $34.00"));

    press(page->cardFor(1));
    EXPECT_EQ(page->choice().quantity(10), 2) << "the same card keeps the add-ons";
    press(page->cardFor(2));
    EXPECT_EQ(page->choice().quantity(10), 0);
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Save — $40.00"));
    EXPECT_FALSE(page->cardFor(1)->isSelectedCard());
}

TEST_F(PackageSelectTest, TheSecondNudgeOnceThenAFailedSaveAndSavingAgainWithoutAsking)
{
    PackageSelectSheet* page = openPage(catalog());
    ASSERT_NE(page, nullptr);
    press(page->cardFor(1));
    // With Print chosen, the first nudge in the catalog no longer applies and the globe is asked
    // about.
    press(page->addonRowFor(10)->moreButton());
    press(page->saveButton());

    Dialog* nudge = nullptr;
    // The dialog comes up asynchronously after the press, so the test waits for it and keeps the
    // pointer it found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (nudge = dialog()) != nullptr; }, 5000));
    EXPECT_EQ(nudge->accessibleName(), QStringLiteral("Globe")) << "the print is chosen already";
    QStringList texts;
    for (auto* label : nudge->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("A snow globe too?")));
    ASSERT_EQ(nudge->buttons().size(), 2);
    EXPECT_EQ(nudge->buttons()[0]->text(), QStringLiteral("No Thanks"));
    EXPECT_EQ(nudge->buttons()[1]->text(), QStringLiteral("Add — $22.00"));
    // Declining goes on to the save. No answers were set, so the backend returns false.
    press(nudge->buttons()[0]);

    // The Core refuses: the page says so and keeps every choice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->error().has_value(); }, 5000));
    EXPECT_EQ(page->errorLabel()->text(),
              QStringLiteral("Could not save the package selection. Try again."));
    EXPECT_EQ(page->choice().quantity(10), 1);
    EXPECT_FALSE(finished);

    // The second press has to reach the backend without another question; a dialog here would
    // leave `finished` false and the wait would time out.
    selectionApi->answers = {true};
    press(page->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, true);
    // Both attempts were sent, the refused one and the accepted one, with the same package and the
    // same single print.
    EXPECT_EQ(selectionApi->selections,
              (QList<SelectionApi::Selection>{{42, 1, {{10, 1}}}, {42, 1, {{10, 1}}}}));
}

TEST_F(PackageSelectTest, AddingFromTheNudgeCountsTheAddOn)
{
    selectionApi->answers = {true};
    PackageSelectSheet* page = openPage(catalog());
    ASSERT_NE(page, nullptr);
    press(page->cardFor(1));
    // Saves from the keyboard with no add-on chosen, so the first nudge, Print, is due.
    QTest::keyClick(page->saveButton(), Qt::Key_Space);
    Dialog* nudge = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (nudge = dialog()) != nullptr; }, 5000));
    EXPECT_EQ(nudge->accessibleName(), QStringLiteral("Print"));
    EXPECT_EQ(nudge->buttons()[1]->text(), QStringLiteral("Add — $4.50"));
    // Adding raises Print from 0 to 1 and saves in the same step. The globe nudge is still open at
    // this point but is not asked, because the question comes once per page.
    press(nudge->buttons()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(selectionApi->selections,
              (QList<SelectionApi::Selection>{{42, 1, {{10, 1}}}}));
}

TEST_F(PackageSelectTest, SkipSendsNoPackageAndNoAddOns)
{
    selectionApi->answers = {true};
    PackageSelectSheet* page = openPage(catalog());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->skipButton()->isVisible());
    EXPECT_FALSE(page->closeButton()->isVisible());
    // A package and an add-on are chosen first, so the empty selection expected below shows that
    // skipping drops them and does not merely send an untouched page.
    press(page->cardFor(2));
    press(page->addonRowFor(11)->moreButton());
    press(page->skipButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(result, true);
    EXPECT_EQ(selectionApi->selections,
              (QList<SelectionApi::Selection>{{42, std::nullopt, {}}}));
    EXPECT_EQ(dialog(), nullptr) << "no nudge before a skip";
}

TEST_F(PackageSelectTest, WithoutSkipCloseAppearsOnlyAfterAFailedSave)
{
    // With `allow_no_package` false neither way out is visible at first; a failed save is what
    // brings up the close button.
    PackageSelectSheet* page = openPage(catalog(false));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->skipButton()->isVisible());
    EXPECT_FALSE(page->closeButton()->isVisible());
    QTest::keyClick(page, Qt::Key_Escape);
    settle();
    EXPECT_EQ(topPage<PackageSelectSheet>(), page) << "Escape does not leave it";

    press(page->cardFor(1));
    press(page->addonRowFor(10)->moreButton());
    press(page->addonRowFor(12)->moreButton());  // no nudge left to ask
    // Both nudged add-ons are chosen, so this goes straight to the backend, which fails for lack
    // of an answer.
    press(page->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->error().has_value(); }, 5000));
    ASSERT_TRUE(page->closeButton()->isVisible());
    press(page->closeButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    // Closing ends the sheet with an empty result, which a caller can tell apart from the `true`
    // of a save or a skip.
    EXPECT_EQ(result, std::nullopt);
}

}  // namespace
