// Two stations of one venue against the Core simulator on loopback: checkout
// completes a guest, and the customer data panel beside the point of sale shows
// that guest's pre-booked order within one poll. And the overview board's
// "Entitlements" page adds five entitlements to a completed guest's photo code.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/button.h"
#include "kit/kit_timings.h"
#include "kit/list_row.h"
#include "kit/navigator.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"
#include "stations/checkout_station.h"
#include "stations/customer_data_station.h"
#include "stations/entitlements_page.h"
#include "stations/entitlements_station.h"
#include "stations/overview_station.h"
#include "widgets/queue_card.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// The fixture builds the simulator's device registry with this code and pairedAs() pairs with it,
// so both sides have to use the one constant.
const QString pairingCode = QStringLiteral("12345678");

// One paired station of the venue: its own preferences, keychain and window.
struct Device {
    // Declared before root on purpose: members are destroyed in reverse order, so the AppRoot goes
    // while the fake services it was built on still exist.
    FakePlatform fakes;
    std::unique_ptr<AppRoot> root;

    StationScreen* frame() const
    {
        // Null while any other screen is current, so callers poll it. root must already be set.
        return qobject_cast<StationScreen*>(root->shell()->currentScreen());
    }
    template <typename Station>
    Station* station() const
    {
        // Null both when no station screen is current and when the station on it is of another
        // type.
        StationScreen* f = frame();
        return f ? qobject_cast<Station*>(f->station()) : nullptr;
    }
};

Button* visibleButton(QWidget* screen, const QString& text)
{
    for (Button* b : screen->findChildren<Button*>()) {
        // isVisibleTo() judges visibility relative to `screen`, so a button on a hidden part with
        // the same text is passed over. The text must match exactly, and the first match wins.
        if (b->text() == text && b->isVisibleTo(screen)) {
            return b;
        }
    }
    return nullptr;
}

QStringList shownTexts(QWidget* root)
{
    QStringList out;
    for (auto* label : root->findChildren<ThemedLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

class CustomerDataEndToEnd : public ::testing::Test {
protected:
    // The copy is taken before the body overwrites the shared timings. The destructor puts it
    // back, so later tests in the same process keep their own values.
    CustomerDataEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    ~CustomerDataEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // Port 0 lets the system pick a free port, so the address is known only after start();
        // that is why tests ask the server for coreUrl() and corePort().
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
    }

    // A device paired with the simulator as `station`, its station shown.
    std::unique_ptr<Device> pairedAs(const char* station)
    {
        // Pairs directly in the simulator instead of through the start screen. The preferences and
        // the token are written before the AppRoot is built, so it comes up as a station that is
        // already set up.
        auto device = std::make_unique<Device>();
        const auto pairing = server->withCore([&](sim::CoreApi& api) {
            return api.devices().pair(pairingCode, QString::fromLatin1(station));
        });
        EXPECT_TRUE(pairing.token.has_value());
        FakePreferences& prefs = device->fakes.preferences;
        prefs.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        prefs.setText(QStringLiteral("server_url"), server->coreUrl());
        prefs.setText(QStringLiteral("station_type"), QString::fromLatin1(station));
        // The key names the same host and port as server_url. A failed pairing stores an empty
        // token, because EXPECT_TRUE above does not leave the function.
        device->fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()),
            pairing.token.value_or(QString()));
        // The station's day is the simulator's: both on the real clock.
        PlatformServices services = device->fakes.services();
        services.clock = &clock;
        device->root = std::make_unique<AppRoot>(services, timings());
        device->root->resize(1180, 820);
        device->root->show();
        Device* d = device.get();
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function returning
        // void. After a timeout the device is still returned, so callers check the station pointer
        // themselves.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return d->frame() && d->root->state().connected() && d->frame()->station(); },
            10000));
        return device;
    }

    static Timings timings()
    {
        Timings t;
        t.splashFullRun = 200ms;
        t.splashFinish = 20ms;
        t.splashLinger = 10ms;
        t.shellCrossFade = 10ms;
        // The hand-off test takes its time limit from this value, so changing it moves that limit
        // too.
        t.dataPoll = 2s;
        return t;
    }

    // The order of these members matters: the registry takes the clock, the core takes both, and
    // the server takes the core. Destruction runs backwards, so the server goes first.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;

private:
    KitTimings saved_;
};

TEST_F(CustomerDataEndToEnd, CheckoutHandsAGuestOffAndThePanelShowsTheirOrderWithinOnePoll)
{
    // Both devices live on this thread, so each wait below runs the events of both. The panel is
    // up before checkout completes anyone.
    std::unique_ptr<Device> panel = pairedAs("customer_data");
    std::unique_ptr<Device> checkout = pairedAs("checkout");
    ASSERT_TRUE(panel && checkout);
    EXPECT_TRUE(panel->fakes.window.above) << "the panel keeps its window on top";

    // Someone at checkout, with an order bought online.
    CheckoutStation* station = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (station = checkout->station<CheckoutStation>()) && station->cardCount() > 0;
        },
        10000));
    // A copy, because the guest is still needed after leaving the checkout queue.
    const Registration guest = checkout->root->state().queue().first();
    server->withCore([&](sim::CoreApi& api) {
        // The figures agree with each other: 3 × 12.50 + 1 × 25 = 62.50. The order is in place
        // before the hand-off, so it is there when the panel first asks about this guest.
        api.event().setOrder(guest.id,
                             Json{{"order_status", 1},
                                  {"total", 62.5},
                                  {"packages", Json::array({Json{{"title", "Holiday Pack"},
                                                                 {"price", 12.5},
                                                                 {"quantity", 3},
                                                                 {"is_addon", false}},
                                                            Json{{"title", "Ornament"},
                                                                 {"price", 25},
                                                                 {"quantity", 1},
                                                                 {"is_addon", true}}})}});
        return 0;
    });

    // Started when waiting, then completed: the hand-off.
    QueueCard* card = station->cardFor(guest.id);
    ASSERT_NE(card, nullptr);
    // The first guest may be waiting or already started; both ways lead to a card that says
    // "Complete". The card is looked up anew on each pass, and a missing one just means waiting
    // on.
    if (card->actionButton()->text() == u"Start") {
        QTest::mouseClick(card->actionButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                card = station->cardFor(guest.id);
                return card && card->actionButton()->text() == u"Complete";
            },
            10000));
    }
    ASSERT_EQ(card->actionButton()->text(), QStringLiteral("Complete"));
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Asks the simulator and not the checkout window, so the stopwatch below starts once
            // the hand-off is recorded and measures the panel's delay alone.
            return server->withCore([&](sim::CoreApi& api) {
                return api.event().latestHandoff(QStringLiteral("checkout"))["registration_id"] ==
                       guest.id;
            });
        },
        10000));

    QElapsedTimer sinceHandoff;
    sinceHandoff.start();
    auto* data = panel->station<CustomerDataStation>();
    ASSERT_NE(data, nullptr);
    // trimmed() drops the blank left over when one of the two names is empty.
    const QString name = (guest.firstName + u' ' + guest.lastName).trimmed();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Renders before each look, so shownOrder() is not read from an outdated rendering.
            data->renderNow();
            return data->shownOrder() && data->shownOrder()->name == name;
        },
        static_cast<int>(timings().dataPoll.count() + timings().requestLimit.count())))
        << "the panel shows the guest by the next poll";
    // One poll, and room for a busy machine to answer and draw it.
    EXPECT_LE(sinceHandoff.elapsed(), timings().dataPoll.count() + 2000);
    ASSERT_TRUE(data->showsOrder());
    const QStringList texts = shownTexts(data->orderView());
    // Whole label texts are compared, not parts of them. The first package shows its line total, 3
    // × 12.50 = $37.50, not its unit price. fromUtf8 is needed for the "×".
    for (const char* expected : {"Holiday Pack ×3", "$37.50", "Ornament", "$25.00", "$62.50"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join(u'|').toStdString();
    }
}

TEST_F(CustomerDataEndToEnd, TheOverviewsEntitlementsPageAddsFiveToACode)
{
    std::unique_ptr<Device> overview = pairedAs("overview");
    ASSERT_TRUE(overview);
    auto* board = overview->station<OverviewStation>();
    ASSERT_NE(board, nullptr);
    Button* open = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (open = visibleButton(board, QStringLiteral("Entitlements"))) != nullptr; },
        10000))
        << "the simulator has entitlements switched on";
    QTest::mouseClick(open, Qt::LeftButton);
    Navigator* navigator = overview->root->navigator();
    EntitlementsPage* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (page = qobject_cast<EntitlementsPage*>(navigator->current())); }, 10000));

    // The first completed guest of the day with a photo code.
    EntitlementsStation* desk = page->station();
    ListRow* card = nullptr;
    Registration guest;
    // The day's list arrives with the station's next poll.
    (void)QTest::qWaitFor(
        [&] {
            // The wait settles on the first guest who fits, even if that card is not there yet,
            // and tries again on the next pass. Its result is dropped because the check on `card`
            // below decides.
            desk->renderNow();
            for (const Registration& r : overview->root->state().registrations()) {
                if (r.status == u"complete" && r.code && !r.isTest() && !r.code->isEmpty()) {
                    guest = r;
                    card = desk->cardFor(r.id);
                    return card != nullptr;
                }
            }
            return false;
        },
        10000);
    ASSERT_NE(card, nullptr) << "the seed has a completed guest with a code";
    // Reads the count from the simulator, independently of what the page claims. Call it only once
    // `guest` is chosen, as it dereferences the code; std::get throws if the answer does not hold
    // Json.
    const auto purchased = [&] {
        return server->withCore([&](sim::CoreApi& api) {
            const auto answer = api.event().entitlements(*guest.code);
            return std::get<Json>(answer)["purchased"].get<qint64>();
        });
    };
    // Taken before the click, so the test checks a difference of five and does not depend on the
    // seeded number.
    const qint64 before = purchased();

    QTest::mouseClick(card, Qt::LeftButton);
    EntitlementsDetailPage* detail = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            detail = qobject_cast<EntitlementsDetailPage*>(navigator->current());
            // The error message and the buttons are looked at only after the counts have loaded.
            return detail && !detail->detail().loadingCounts;
        },
        10000));
    EXPECT_FALSE(detail->detail().errorMessage.has_value());
    Button* five = nullptr;
    for (Button* b : detail->presetButtons()) {
        five = b->text() == u"+5" ? b : five;
    }
    ASSERT_NE(five, nullptr);
    QTest::mouseClick(five, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // An error ends the wait as well, so a refusal fails at the checks below without using
            // up the ten seconds.
            return detail->detail().successMessage.has_value() || detail->detail().errorMessage;
        },
        10000));
    EXPECT_EQ(detail->successLabel()->text(), QStringLiteral("Added 5 entitlements."));
    EXPECT_EQ(purchased(), before + 5);
    // Compared with the simulator's present figure, since the number available need not equal the
    // number purchased.
    EXPECT_EQ(detail->availableLabel()->text(),
              QString::number(std::get<Json>(server->withCore([&](sim::CoreApi& api) {
                                  return api.event().entitlements(*guest.code);
                              }))["available"]
                                  .get<qint64>()));
}

}  // namespace

#endif
