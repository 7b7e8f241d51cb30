// The pre-booked items and opt-ins sections of a customer's detail page: what
// they show of the order and the consents, and what they send.

#include "widgets/order_sections.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/list_row.h"
#include "kit/overlay_layer.h"
#include "kit/switch_row.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "order_api.h"
#include "qt_printers.h"
#include "run_task.h"
#include "station_fixture.h"
#include "stations/camera_station.h"
#include "stations/customer_sections.h"
#include "widgets/customer_detail_sheet.h"
#include "widgets/queue_card.h"

#include <QVBoxLayout>

using namespace vorn;
using namespace vorn::test;

namespace {

// Without a label the opt-in is shown under its key. With required set, its title gets a trailing
// asterisk.
OptInField optIn(const char* key, std::optional<QString> label = std::nullopt,
                 bool required = false)
{
    return OptInField{QString::fromUtf8(key), std::move(label), required};
}

TEST(OptInChoices, SeededFromTheRegistrationsTextThenTheConfiguredList)
{
    // The string "yes" does not switch photos on, but its key is kept as an off entry. That
    // matters when saving, since the whole map is sent back.
    OptInChoices choices = seedOptIns(QStringLiteral(R"({"marketing": true, "photos": "yes"})"));
    EXPECT_TRUE(choices.value(QStringLiteral("marketing")));
    EXPECT_FALSE(choices.value(QStringLiteral("photos"))) << "only the literal true is on";
    EXPECT_TRUE(choices.contains(QStringLiteral("photos")));

    addConfiguredOptIns(choices, {optIn("marketing"), optIn("survey"), OptInField{}});
    // The four are marketing and photos from the text, survey from the configured list, and the
    // empty key of the default-constructed field. The configured marketing adds nothing, because
    // its key is already there.
    EXPECT_EQ(choices.entries().size(), 4);
    EXPECT_TRUE(choices.value(QStringLiteral("marketing"))) << "a seeded choice stays";
    EXPECT_TRUE(choices.contains(QString())) << "a configured opt-in without a key counts as \"\"";

    // Covers text that is not JSON, valid JSON that is not an object (an array and a bare true),
    // and empty text. Each has to give an empty set of choices instead of an error, just as a
    // missing text does.
    for (const char* unreadable : {"not json", "[true]", "true", ""}) {
        EXPECT_TRUE(seedOptIns(QString::fromUtf8(unreadable)).entries().isEmpty()) << unreadable;
    }
    EXPECT_TRUE(seedOptIns(std::nullopt).entries().isEmpty());
}

TEST(OptInChoices, TitleAndSavedBody)
{
    EXPECT_EQ(optInTitle(optIn("photos", QStringLiteral("Share photos"), true)),
              QStringLiteral("Share photos *"));
    EXPECT_EQ(optInTitle(optIn("survey")), QStringLiteral("survey"));

    OptInChoices choices;
    choices.set(QStringLiteral("photos"), true);
    choices.set(QStringLiteral("marketing"), false);
    // The body carries every choice under "optins" and a single "optin" flag beside them. The flag
    // is false here, with photos on and marketing off, and turns true once marketing is on as
    // well.
    EXPECT_EQ(optInsBody(choices),
              Json::parse(R"({"optins": {"photos": true, "marketing": false}, "optin": false})"));
    choices.set(QStringLiteral("marketing"), true);
    EXPECT_EQ(optInsBody(choices)["optin"], true);
}

// Replaces the backend of the base fixture with an OrderApi that the test keeps a pointer to, so
// answers can be changed and sent data read while a section is in use. The customer has id 5, the
// key under which the tests store orders.
class OrderSectionsTest : public StationTest {
protected:
    OrderSectionsTest()
    {
        orders = std::make_shared<OrderApi>(platform.clock);
        // Must come before a section is created, since the sections reach the backend through
        // hooks made from this state.
        state->connection().useBackend(orders);
        customer = person(5, QStringLiteral("Ana"), QStringLiteral("Berg"));
    }

    // Hosts a section in a shown page, as the detail page does.
    template <typename Section>
    Section* host(Section* section)
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(section);
        // The stretch takes up the spare height, so the section keeps its own size at the top of
        // the page.
        layout->addStretch(1);
        open(page);
        return section;
    }

    // Joins title and value as "title|value", so one comparison checks both along with the order
    // of the rows. Rows of other types are skipped without failing.
    static QStringList rowTitles(ThemedListSection* section)
    {
        QStringList out;
        for (int i = 0; i < section->rowCount(); ++i) {
            if (auto* row = qobject_cast<ListRow*>(section->row(i))) {
                out.append(row->title() + u'|' + row->value());
            }
        }
        return out;
    }

    // Asks for visibility relative to root, not on screen, so hidden labels are left out whether
    // or not the window itself is showing.
    static QStringList texts(QWidget* root)
    {
        QStringList out;
        for (auto* label : root->findChildren<ThemedLabel*>()) {
            if (label->isVisibleTo(root)) {
                out.append(label->text());
            }
        }
        return out;
    }

    Dialog* openDialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // The total agrees with the items: 3 × 12.50 for the pack is 37.50, and one ornament at 12.00
    // makes 49.50. The ornament's quantity is left at its default, and its row is expected to show
    // no "×" count. The status decides whether the order can still be changed.
    static PreBookOrder order(qint64 status)
    {
        PreBookOrder o;
        o.orderStatus = status;
        o.total = 49.5;
        PreBookItem pack;
        pack.title = QStringLiteral("Holiday Pack");
        pack.price = 12.5;
        pack.quantity = 3;
        PreBookItem ornament;
        ornament.title = QStringLiteral("Ornament");
        ornament.price = 12;
        ornament.isAddon = true;
        o.packages = {pack, ornament};
        return o;
    }

    std::shared_ptr<OrderApi> orders;
    Registration customer;
};

TEST_F(OrderSectionsTest, AnOrderShowsItsItemsTotalAndWhatCanStillChange)
{
    orders->orders.insert(5, order(1));
    auto* section = host(new PreBookSection(orderSectionHooks(*state), customer));
    // Loading must be over before the rows are read; the assertion stops the test here instead of
    // letting it compare a half-filled section.
    ASSERT_FALSE(section->isLoading());
    EXPECT_EQ(rowTitles(section->section()),
              (QStringList{"Holiday Pack ×3|$37.50", "Ornament  (add-on)|$12.00"}));
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Total · pay at checkout")));
    EXPECT_TRUE(texts(section).contains(QStringLiteral("$49.50")));
    ASSERT_NE(section->changeButton(), nullptr);
    ASSERT_NE(section->removeAllButton(), nullptr);
    EXPECT_EQ(section->completedNote(), nullptr);

    // Paid at checkout: the note, and no way to change it here.
    orders->orders.insert(5, order(kOrderCompleted));
    // Created without a parent or a page, so the test owns it and deletes it at the end.
    auto* paid = new PreBookSection(orderSectionHooks(*state), customer);
    paid->show();
    settle();
    ASSERT_NE(paid->completedNote(), nullptr);
    EXPECT_EQ(paid->completedNote()->text(),
              QStringLiteral("Completed at checkout — items can no longer be changed here"));
    EXPECT_EQ(paid->changeButton(), nullptr);
    EXPECT_EQ(paid->removeAllButton(), nullptr);
    EXPECT_EQ(paid->addButton(), nullptr);
    delete paid;
}

TEST_F(OrderSectionsTest, NoOrderOrAFailedReadOffersToAddPackages)
{
    orders->orders.insert(5, PreBookOrder{});  // an order without items
    auto* section = host(new PreBookSection(orderSectionHooks(*state), customer));
    EXPECT_TRUE(texts(section).contains(QStringLiteral("No packages selected")));
    ASSERT_NE(section->addButton(), nullptr);
    EXPECT_EQ(section->addButton()->text(), QStringLiteral("Add Packages"));

    orders->orderFails = true;
    // Runs the load again on the same section, this time against a failing backend. The result is
    // no order at all, and the add button has to remain so that staff are not left without a way
    // forward.
    runTask(section->load());
    EXPECT_FALSE(section->order().has_value());
    EXPECT_NE(section->addButton(), nullptr);
}

TEST_F(OrderSectionsTest, RemoveAllAsksFirstThenClearsTheSelection)
{
    orders->orders.insert(5, order(1));
    auto* section = host(new PreBookSection(orderSectionHooks(*state), customer));
    ASSERT_NE(section->removeAllButton(), nullptr);

    QTest::mouseClick(section->removeAllButton(), Qt::LeftButton);
    settle();
    Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->accessibleName(), QStringLiteral("Remove All Packages?"));
    ASSERT_EQ(dialog->buttons().size(), 2);
    // The first button cancels. The list of selections must still be empty afterwards, which shows
    // that nothing is sent before the question is answered.
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);  // Cancel
    settle();
    EXPECT_TRUE(orders->selections.isEmpty());

    QTest::mouseClick(section->removeAllButton(), Qt::LeftButton);
    settle();
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->buttons()[1]->text(), QStringLiteral("Remove All"));
    QTest::mouseClick(dialog->buttons()[1], Qt::LeftButton);
    settle();
    ASSERT_EQ(orders->selections.size(), 1);
    // Removing everything is one call for customer 5 with no value in the second field and an
    // empty list in the third. There is no separate call for each item.
    EXPECT_EQ(orders->selections[0], (OrderApi::Selection{5, std::nullopt, {}}));
    EXPECT_TRUE(texts(section).contains(QStringLiteral("No packages selected")))
        << "the order is read again";
}

TEST_F(OrderSectionsTest, OptInsStartSeededAndSaveTheWholeMap)
{
    // The text seeds marketing on and photos off, so the click on the second row turns photos on
    // and the map sent holds both as true, though only one was touched.
    customer.optins = QStringLiteral(R"({"marketing": true, "photos": "yes"})");
    orders->fields.walkIn.optIns = {optIn("marketing", QStringLiteral("Email me offers")),
                                    optIn("photos", QStringLiteral("Share photos"), true)};
    auto* section = host(new OptInsSection(orderSectionHooks(*state), customer));
    ASSERT_EQ(section->rows().size(), 2);
    EXPECT_EQ(section->rows()[0]->title(), QStringLiteral("Email me offers"));
    EXPECT_EQ(section->rows()[1]->title(), QStringLiteral("Share photos *"));
    EXPECT_TRUE(section->rows()[0]->isOn());
    EXPECT_FALSE(section->rows()[1]->isOn());

    // Holds back the backend's reply until the gate opens. Without it the save could finish within
    // settle, and the state in between, with the rows disabled, could not be checked.
    orders->holdUpdates = true;
    orders->updateAnswer = customer;
    QTest::mouseClick(section->rows()[1], Qt::LeftButton);
    settle();
    ASSERT_EQ(orders->updates.size(), 1);
    EXPECT_EQ(orders->updates[0],
              Json::parse(R"({"optins": {"marketing": true, "photos": true}, "optin": true})"));
    EXPECT_TRUE(section->isSaving());
    EXPECT_FALSE(section->rows()[0]->isEnabled()) << "no second change while one is saved";

    orders->gate->open();
    settle();
    EXPECT_FALSE(section->isSaving());
    EXPECT_TRUE(section->rows()[0]->isEnabled());
    // The registration set as the answer still has the old opt-in text with photos as "yes", yet
    // the switch stays where the guest put it.
    EXPECT_TRUE(section->rows()[1]->isOn());
    EXPECT_FALSE(section->failureLine()->isVisible());
}

TEST_F(OrderSectionsTest, AFailedSaveSaysSoAndLeavesTheSwitchesUsable)
{
    orders->fields.walkIn.optIns = {optIn("marketing")};
    // Both ways to fail must end alike: the backend answers without a registration, or the request
    // itself fails. A new section is made on each pass, so a failure line from the first cannot
    // satisfy the checks of the second.
    for (const bool transportFails : {false, true}) {
        SCOPED_TRACE(transportFails ? "no answer" : "refused");
        orders->updateAnswer.reset();  // refused: no registration comes back
        orders->updatesFail = transportFails;
        auto* section = new OptInsSection(orderSectionHooks(*state), customer);
        section->show();
        settle();
        QTest::mouseClick(section->rows()[0], Qt::LeftButton);
        settle();
        EXPECT_FALSE(section->isSaving());
        EXPECT_TRUE(section->rows()[0]->isEnabled());
        // The click had switched the row on, so being off here means the failed save put it back.
        EXPECT_FALSE(section->rows()[0]->isOn()) << "the switch shows what the Core holds";
        EXPECT_TRUE(section->failureLine()->isVisible());
        EXPECT_FALSE(section->failureLine()->text().isEmpty());
        delete section;
    }
}

TEST_F(OrderSectionsTest, NothingShowsWithoutConfiguredOptIns)
{
    // The customer has a stored choice, but stored choices alone must not create rows. Rows come
    // from the configured list, which is empty on the first pass and cannot be read on the second.
    customer.optins = QStringLiteral(R"({"marketing": true})");
    for (const bool fails : {false, true}) {
        orders->fieldsFail = fails;
        auto* section = new OptInsSection(orderSectionHooks(*state), customer);
        section->show();
        settle();
        EXPECT_FALSE(section->isLoading());
        EXPECT_TRUE(section->rows().isEmpty());
        // A size hint of 0 or of -1, which Qt uses for no preferred size, both pass.
        EXPECT_LE(section->sizeHint().height(), 0) << "it takes no room";
        delete section;
    }
}

TEST_F(OrderSectionsTest, TheQueueStationsDetailPageCarriesTheSections)
{
    orders->fields.walkIn.optIns = {optIn("marketing", QStringLiteral("Email me offers"))};
    // The order exists, so when the pre-booked section is missing below, the cause is the catalog
    // and not the lack of an order.
    orders->orders.insert(5, order(1));
    Registration guest = customer;
    editData(*state, [&](StationData& d) {
        d.queue = {guest};
        // Sets a catalog that is present but empty. The assertion after it confirms that this
        // counts as not available, which the check on the pre-booked section depends on.
        d.catalog = CatalogData{};
    });
    ASSERT_FALSE(state->catalogAvailable()) << "an empty catalog offers nothing";
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    QTest::mouseClick(station->cardFor(5), Qt::LeftButton, {}, QPoint(80, 20));
    settle();
    auto* page = topPage<CustomerDetailSheet>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<PreBookSection*>(), nullptr)
        << "no pre-booked items while the catalog is not available";
    auto* optIns = page->findChild<OptInsSection*>();
    ASSERT_NE(optIns, nullptr);
    // The opt-ins do not depend on the catalog, so their section appears with its one configured
    // row even while the pre-booked items are left out.
    EXPECT_EQ(optIns->rows().size(), 1);
}

}  // namespace
