// The customer data panel: what it says while waiting, the order it shows for the
// guest just handed off, the station it follows, and the window kept on top only
// while it is shown.

#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/button.h"
#include "kit/overlay_layer.h"
#include "kit/themed_label.h"
#include "order_api.h"
#include "qt_printers.h"
#include "screens/station/station_screen.h"
#include "station_fixture.h"
#include "stations/customer_data_model.h"
#include "stations/customer_data_station.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The price is for one piece; the order view multiplies it by the quantity.
PreBookItem item(const char* title, double price, qint64 quantity, bool addon = false)
{
    PreBookItem i;
    i.title = QString::fromUtf8(title);
    i.price = price;
    i.quantity = quantity;
    i.isAddon = addon;
    return i;
}

TEST(CustomerDataTexts, FollowedStationByItsNameOrRawKey)
{
    EXPECT_EQ(watchingText(QStringLiteral("preview")), QStringLiteral("Watching: Preview"));
    // The second argument says whether the station is connected. When it is not, the text leaves
    // out the followed station altogether.
    EXPECT_EQ(waitingText(QStringLiteral("preview"), true),
              QStringLiteral("Waiting for the next Preview…"));
    EXPECT_EQ(waitingText(QStringLiteral("preview"), false), QStringLiteral("Connecting…"));
    EXPECT_EQ(watchingText(QStringLiteral("santa")), QStringLiteral("Watching: santa"))
        << "a stored station outside the list shows as stored";
}

TEST(CustomerDataOrderView, NameFactsAndMoney)
{
    Registration r;
    // Only blanks, which count as no name, so the view falls back to "Customer".
    r.firstName = QStringLiteral("  ");
    r.code = QStringLiteral("P-104");
    r.status = QStringLiteral("checkout");
    // A quarter past midnight, the hour that is easy to get wrong on a 12-hour clock: 00:15 has to
    // read 12:15 AM.
    r.reservationTime = QStringLiteral("2025-12-15T00:15:00");
    PreBookOrder order;
    order.total = 49.5;
    // 3 × 12.50 + 1 × 12.00 = 49.50, which agrees with the order's total.
    order.packages = {item("Holiday Pack", 12.5, 3), item("Ornament", 12, 1, true)};

    const OrderView view = orderViewOf(r, order);
    EXPECT_EQ(view.name, QStringLiteral("Customer"));
    EXPECT_EQ(view.facts, (QStringList{"Code P-104", "12:15 AM", "checkout"}))
        << "the raw stage when the Core sent no wording for it";
    ASSERT_EQ(view.items.size(), 2);
    // The amount is for the whole line, 3 × 12.50 = 37.50, and the quantity is added to the title.
    // The line after it has a quantity of 1 and gets no "×1"; its true marks an add-on.
    EXPECT_EQ(view.items[0],
              (OrderLine{QStringLiteral("Holiday Pack ×3"), false, QStringLiteral("$37.50")}));
    EXPECT_EQ(view.items[1],
              (OrderLine{QStringLiteral("Ornament"), true, QStringLiteral("$12.00")}));
    EXPECT_EQ(view.prepaidTotal, QStringLiteral("$49.50"));

    // A clock time without a date shows no time; a test code is no code; no
    // order, no total.
    r.reservationTime = QStringLiteral("14:30");
    r.code = QStringLiteral("__TEST__");
    r.statusDisplay = QStringLiteral("At Checkout");
    const OrderView bare = orderViewOf(r, std::nullopt);
    // Code and time are both dropped, and the Core's wording replaces the raw stage, which is
    // still "checkout".
    EXPECT_EQ(bare.facts, QStringList{"At Checkout"});
    EXPECT_TRUE(bare.items.isEmpty());
    EXPECT_FALSE(bare.prepaidTotal.has_value());
}

TEST(CustomerDataOrderView, ExtrasShowOnlyWhenPresent)
{
    Registration r;
    r.firstName = QStringLiteral("Ana");
    r.promoCode = QStringLiteral("ELF10");
    r.orderText = QStringLiteral("  Gift wrap please \n");
    // The marker has to exist before its package name can be set through the arrow below.
    r.stationMarker = StationMarkerPayload{};
    r.stationMarker->packageName = QStringLiteral("Gold");
    const OrderView view = orderViewOf(r, std::nullopt);
    EXPECT_EQ(view.promo, QStringLiteral("Promo: ELF10"));
    EXPECT_EQ(view.notes, QStringLiteral("Gift wrap please"));
    EXPECT_EQ(view.packageName, QStringLiteral("Gold"));

    r.promoCode = QString();
    // Blanks are trimmed away, so this counts as no notes. The marker stays present below with an
    // empty package name, which must not show either.
    r.orderText = QStringLiteral("   ");
    r.stationMarker->packageName = QString();
    const OrderView plain = orderViewOf(r, std::nullopt);
    EXPECT_TRUE(plain.promo.isEmpty());
    EXPECT_TRUE(plain.notes.isEmpty());
    EXPECT_TRUE(plain.packageName.isEmpty());
}

class CustomerDataTest : public StationTest {
protected:
    CustomerDataTest()
    {
        // Kept by the fixture as well as given to the connection, so that a test can read which
        // stations were asked for.
        orders = std::make_shared<OrderApi>(platform.clock);
        state->connection().useBackend(orders);
    }

    static QStringList texts(QWidget* root)
    {
        QStringList out;
        for (auto* label : root->findChildren<ThemedLabel*>()) {
            // Asks whether the label would show if root did, so it leaves out hidden labels
            // without needing root to be on screen.
            if (label->isVisibleTo(root)) {
                out.append(label->text());
            }
        }
        return out;
    }

    // Writes the guest straight into the station's data, with no answer from the Core involved.
    // Passing no order stands for a guest without pre-booked items.
    void handOff(const Registration& r, std::optional<PreBookOrder> order)
    {
        editData(*state, [&](StationData& d) {
            d.handoffRegistration = r;
            // Moves the order out of the parameter, so this edit may run only once per call.
            d.handoffOrder = std::move(order);
        });
    }

    std::shared_ptr<OrderApi> orders;
};

TEST_F(CustomerDataTest, WaitsForTheFollowedStationThenShowsTheOrder)
{
    state->settings().setHandoffStation(QStringLiteral("preview"));
    auto* station = open(new CustomerDataStation(*state));
    EXPECT_EQ(station->watchButton()->text(), QStringLiteral("Watching: Preview"));
    EXPECT_EQ(station->waitingLabel()->text(), QStringLiteral("Waiting for the next Preview…"));
    EXPECT_FALSE(station->showsOrder());
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    // Draws the edited state now, so the next check does not depend on when a render would come by
    // itself.
    station->renderNow();
    EXPECT_EQ(station->waitingLabel()->text(), QStringLiteral("Connecting…"));

    Registration r = person(7, QStringLiteral("Ana"), QStringLiteral("Berg"));
    PreBookOrder order;
    order.total = 37.5;
    order.packages = {item("Holiday Pack", 12.5, 3)};
    handOff(r, order);
    station->renderNow();
    // The test has not set the connection back to connected, so an order already handed off shows
    // even while the waiting text would say "Connecting…".
    ASSERT_TRUE(station->showsOrder());
    const QStringList shown = texts(station->orderView());
    for (const char* text : {"Ana Berg", "ITEMS", "Holiday Pack ×3", "$37.50", "Prepaid total"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text)))
            << text << " in " << shown.join(u'|').toStdString();
    }

    handOff(person(8, QStringLiteral("Bo"), QStringLiteral("Ek")), std::nullopt);
    station->renderNow();
    // The second guest is drawn by the same station, so the first guest's name and total must be
    // gone, not just covered by new text.
    const QStringList next = texts(station->orderView());
    EXPECT_TRUE(next.contains(QStringLiteral("No pre-booked items.")));
    EXPECT_FALSE(next.contains(QStringLiteral("Ana Berg")));
    EXPECT_FALSE(next.contains(QStringLiteral("Prepaid total")));
}

TEST_F(CustomerDataTest, TheActionSheetChoosesTheStationToFollow)
{
    auto* station = open(new CustomerDataStation(*state));
    // Someone has to be on show first, or the check at the end that the guest is cleared would
    // prove nothing.
    handOff(person(7, QStringLiteral("Ana"), QStringLiteral("Berg")), std::nullopt);
    QTest::mouseClick(station->watchButton(), Qt::LeftButton);
    settle();
    const QList<Modal*> modals = navigator->overlay()->modals();
    ASSERT_FALSE(modals.isEmpty());
    // The sheet just opened is the last of the modals. The cast gives null if something else is on
    // top.
    auto* sheet = qobject_cast<ActionSheet*>(modals.last());
    ASSERT_NE(sheet, nullptr);
    QStringList labels;
    for (ActionButton* b : sheet->buttons()) {
        labels.append(b->text());
    }
    // This test has chosen no station, so the tick shows that Checkout is followed to begin with.
    // The order matters too, as the click below picks Camera by its index.
    EXPECT_EQ(labels, (QStringList{"Camera", "Preview", "Checkout  ✓", "Cancel"}));

    QTest::mouseClick(sheet->buttons()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(state->handoffStation(), QStringLiteral("camera"));
    // The choice must reach the stored preferences as well as the running state, so that it is
    // still there at the next start.
    EXPECT_EQ(platform.preferences.text(QStringLiteral("handoff_station")),
              QStringLiteral("camera"));
    // Comparing the whole list also shows that the backend was asked exactly once, and for no
    // other station.
    EXPECT_EQ(orders->handoffStations, QStringList{"camera"}) << "the new station is asked at once";
    station->renderNow();
    EXPECT_FALSE(station->showsOrder()) << "the last station's guest is cleared";
    EXPECT_EQ(station->watchButton()->text(), QStringLiteral("Watching: Camera"));
}

TEST_F(CustomerDataTest, KeepsTheWindowOnTopOnlyWhileShown)
{
    // The screen is open before the type is set, so the same screen has to follow the change both
    // ways.
    auto* screen = open(new StationScreen(*state, standalone));
    state->settings().setStationType(StationType::customerData);
    screen->renderNow();
    settle();
    EXPECT_TRUE(platform.window.above);
    EXPECT_EQ(platform.window.title, QStringLiteral("Customer Data"));

    // Changing the type has to take the flag back; leaving it set would keep an unrelated station
    // above other windows.
    state->settings().setStationType(StationType::overview);
    screen->renderNow();
    settle();
    EXPECT_FALSE(platform.window.above) << "another station type makes it an ordinary window";
}

}  // namespace
