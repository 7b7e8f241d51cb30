// The customer data panel waiting and showing an order, the entitlements desk
// and its detail page in their states, and the customer detail page with the
// pre-booked items and opt-ins sections.

#include "gallery.h"
#include "kit/navigator.h"
#include "order_api.h"
#include "screens/station/station_screen.h"
#include "services/detached.h"
#include "stations/customer_sections.h"
#include "stations/entitlements_page.h"
#include "stations/entitlements_station.h"
#include "widgets/customer_detail_sheet.h"

#include <QSlider>

namespace vorn::gallery {

namespace {

// A null code is allowed and leaves the registration's code at its default, which is how the
// entries get a customer without one. The test matters, since the pointer is otherwise converted
// like the names.
Registration guest(qint64 id, const char* first, const char* last, const char* code,
                   const char* status = "complete")
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    if (code) {
        r.code = QString::fromUtf8(code);
    }
    r.status = QString::fromLatin1(status);
    return r;
}

PreBookItem item(const char* title, double price, qint64 quantity, bool addon)
{
    PreBookItem i;
    i.title = QString::fromUtf8(title);
    i.price = price;
    i.quantity = quantity;
    i.isAddon = addon;
    return i;
}

// The total is written by hand and has to follow the items: 79 x 1 + 12.5 x 3 = 116.5. Change a
// price or a quantity and the total must change too, or the order shown contradicts itself. The
// caller chooses the status; the items stay the same.
PreBookOrder sampleOrder(qint64 status)
{
    PreBookOrder order;
    order.orderStatus = status;
    order.total = 116.5;
    order.packages = {item("Family Deluxe with Digital Downloads", 79, 1, false),
                      item("Keepsake ornament", 12.5, 3, true)};
    return order;
}

// A customer at checkout with the optional details filled in: reservation time, package, promo
// code and a two-line order note. The id 41 is also the key under which the customer-detail
// entries store the order.
Registration handedOff()
{
    Registration r = guest(41, "Eleanor", "Whitfield", "K517Q", "checkout");
    r.statusDisplay = QStringLiteral("At Checkout");
    r.reservationTime = QStringLiteral("2025-12-15T14:15:00");
    // The marker is optional and has to be given a value before the next line reaches into it
    // through ->.
    r.stationMarker = StationMarkerPayload{};
    r.stationMarker->packageName = QStringLiteral("Gold Memories");
    r.promoCode = QStringLiteral("JOY10");
    r.orderText = QStringLiteral("Gift-wrap the ornaments, please.\nOne print for Grandma.");
    return r;
}

// Puts the station on a scripted backend that shares the fixture's clock, and returns that same
// backend so that an entry can set its answers afterwards. Station setup comes first, then the
// backend, then the connected flag. Entitlements are switched on here for each entry, so one that
// wants them off must edit the data after this call.
std::shared_ptr<test::OrderApi> connected(Fixture& f, StationType type)
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), type);
    auto api = std::make_shared<test::OrderApi>(f.platform.clock);
    f.state->connection().useBackend(api);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });
    test::editData(*f.state, [](StationData& d) {
        d.entitlementConfig.enabled = true;
        d.entitlementConfig.presetValues = {1, 3, 5};
    });
    return api;
}

// Five complete customers and one still previewing, so the list has a row that is not finished.
// Among the complete ones are a customer without a code, one with a very long name and one with
// the code __TEST__, which are the cases a list row has to cope with.
QList<Registration> completedDay()
{
    QList<Registration> day = {guest(1, "Eleanor", "Whitfield", "K517Q"),
                               guest(2, "Marcus", "Okafor", "K554Q"),
                               guest(3, "Priya", "Raman", nullptr),
                               guest(4, "Maximiliana-Josephine", "Van der Westhuizen", "K628Q"),
                               guest(5, "Test", "Customer", "__TEST__"),
                               guest(6, "Sofia", "Lindqvist", "K702Q", "previewing")};
    return day;
}

// Opens the detail page on top of an empty root page. The entries set the backend's counts before
// calling this, so the answer is in place whenever the page asks for it.
QWidget* detailPage(Fixture& f, const Registration& r)
{
    auto* navigator = new Navigator(new QWidget);
    navigator->push(new EntitlementsDetailPage(*f.state, r));
    return navigator;
}

// Describes a successful answer for a customer who has a record, hence ok and exists both true.
// The numbers are not checked against each other; callers keep available equal to purchased minus
// used, as in 7 = 9 - 2.
Entitlements counts(qint64 available, qint64 purchased, qint64 used)
{
    Entitlements e;
    e.ok = true;
    e.available = available;
    e.purchased = purchased;
    e.used = used;
    e.exists = true;
    return e;
}

}  // namespace

VORN_GALLERY({.screen = "station-customer-data",
              .state = "waiting",
              .size = {800, 600},
              .build = [](Fixture& f) {
                  connected(f, StationType::customerData);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-customer-data",
              .state = "connecting",
              .size = {800, 600},
              .build = [](Fixture& f) {
                  connected(f, StationType::customerData);
                  // connected() has just set the flag to true, so it must be cleared after that
                  // call; done earlier, the edit would be overwritten.
                  test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = false; });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-customer-data",
              .state = "order",
              .size = {800, 700},
              .build = [](Fixture& f) {
                  connected(f, StationType::customerData);
                  // Customer and order go in through one edit, so no state in between has the
                  // customer without the order.
                  test::editData(*f.state, [](StationData& d) {
                      d.handoffRegistration = handedOff();
                      d.handoffOrder = sampleOrder(1);
                  });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-customer-data",
              .state = "no-order",
              .size = {800, 600},
              .build = [](Fixture& f) {
                  connected(f, StationType::customerData);
                  test::editData(*f.state, [](StationData& d) {
                      // Names are empty, the code is null and handoffOrder is left unset, so the
                      // panel has a customer to show but almost nothing to say about them.
                      d.handoffRegistration = guest(42, "", "", nullptr, "complete");
                  });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-entitlements", .state = "list", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::entitlements);
                  api->registrations = completedDay();  // what the station's polls answer
                  // The state gets the same list as the backend: the first picture is already
                  // filled, and a poll that answers while the event loop runs brings the same rows
                  // instead of emptying the list.
                  test::editData(*f.state,
                                 [](StationData& d) { d.registrations = completedDay(); });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-entitlements", .state = "empty", .build = [](Fixture& f) {
                  connected(f, StationType::entitlements);
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-entitlements", .state = "off", .build = [](Fixture& f) {
                  connected(f, StationType::entitlements);
                  // Undoes the enabling done in connected(), and so has to follow it.
                  test::editData(*f.state,
                                 [](StationData& d) { d.entitlementConfig.enabled = false; });
                  return new Navigator(new StationScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "station-entitlements", .state = "overview-page", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::overview);
                  api->registrations = completedDay();  // what the station's polls answer
                  test::editData(*f.state,
                                 [](StationData& d) { d.registrations = completedDay(); });
                  // Here the page is pushed directly over an empty root, without a StationScreen
                  // around it, as it appears when opened from another station; the station type is
                  // overview to match.
                  auto* navigator = new Navigator(new QWidget);
                  navigator->push(new EntitlementsPage(*f.state));
                  return navigator;
              }});

// The amounts on offer are the preset values 1, 3 and 5 that connected() puts in the
// configuration.
VORN_GALLERY({.screen = "entitlements-detail", .state = "presets", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::entitlements);
                  api->counts = counts(7, 9, 2);
                  return detailPage(f, guest(1, "Eleanor", "Whitfield", "K517Q"));
              }});

VORN_GALLERY({.screen = "entitlements-detail", .state = "added", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::entitlements);
                  api->counts = counts(7, 9, 2);
                  // What the backend answers to the addition of 3 below: available goes from 7 to
                  // 10 and purchased from 9 to 12, while used stays at 2. These figures and the
                  // argument of add() have to be changed together.
                  api->addAnswer = counts(10, 12, 2);
                  QWidget* navigator = detailPage(f, guest(1, "Eleanor", "Whitfield", "K517Q"));
                  // detailPage() returns a plain QWidget pointer to the navigator, so the page is
                  // looked up among its descendants to reach add().
                  auto* page = navigator->findChild<EntitlementsDetailPage*>();
                  detach(page->add(3), "a gallery addition");
                  return navigator;
              }});

VORN_GALLERY({.screen = "entitlements-detail", .state = "slider", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::entitlements);
                  test::editData(*f.state, [](StationData& d) {
                      // Switches from the presets to the slider. The preset values from
                      // connected() stay in the configuration, so the mode alone decides which of
                      // the two is used.
                      d.entitlementConfig.addMode = QStringLiteral("slider");
                      d.entitlementConfig.sliderMax = 10;
                  });
                  // A successful answer with nothing in it: ok is set, but the counts and exists
                  // keep their defaults. This differs from the unreachable entry, where there is
                  // no answer at all.
                  Entitlements none;
                  none.ok = true;
                  api->counts = none;
                  return detailPage(f, guest(2, "Marcus", "Okafor", "K554Q"));
              }});

VORN_GALLERY({.screen = "entitlements-detail", .state = "unreachable", .build = [](Fixture& f) {
                  auto api = connected(f, StationType::entitlements);
                  // Empties the optional, so the backend has no counts to give, as opposed to
                  // counts of zero.
                  api->counts.reset();
                  return detailPage(f, guest(1, "Eleanor", "Whitfield", "K517Q"));
              }});

VORN_GALLERY({.screen = "entitlements-detail", .state = "no-code", .build = [](Fixture& f) {
                  connected(f, StationType::entitlements);
                  return detailPage(f, guest(3, "Priya", "Raman", nullptr));
              }});

VORN_GALLERY({.screen = "customer-detail",
              .state = "sections",
              .size = {1024, 1100},
              .build = [](Fixture& f) {
                  auto api = connected(f, StationType::preview);
                  Registration r = handedOff();
                  r.email = QStringLiteral("eleanor.whitfield@example.com");
                  // The stored answers name marketing only. The second opt-in field below, photos,
                  // has no stored answer, so both cases appear in one picture.
                  r.optins = QStringLiteral(R"({"marketing": true})");
                  // Orders are keyed by registration id, so the key must come from the same
                  // registration that the sheet and its sections are built for.
                  api->orders.insert(r.id, sampleOrder(1));
                  api->fields.walkIn.optIns = {
                      OptInField{QStringLiteral("marketing"), QStringLiteral("Email me offers"),
                                 false},
                      OptInField{QStringLiteral("photos"),
                                 QStringLiteral("Share our photos on social media"), true}};
                  test::editData(*f.state, [](StationData& d) {
                      CatalogPackage package;
                      package.id = 1;
                      package.name = QStringLiteral("Classic");
                      // The catalog is optional too: it is given a value first, and its members
                      // are set through -> afterwards.
                      d.catalog = CatalogData{};
                      d.catalog->enabled = true;
                      d.catalog->packages = {package};
                  });
                  auto* navigator = new Navigator(new QWidget);
                  // All backend answers and station data are in place by now, because
                  // customerSections() is given the state as it stands at this point.
                  navigator->push(new CustomerDetailSheet(r, {}, customerSections(*f.state, r)));
                  return navigator;
              }});

// Contrasts with the entry above through the checkout station and an order status of 3 instead of
// 1. The registration has neither email nor opt-in answers here, and the backend's opt-in fields
// are left alone, so the sheet is shorter.
VORN_GALLERY({.screen = "customer-detail",
              .state = "sections-paid",
              .size = {1024, 900},
              .build = [](Fixture& f) {
                  auto api = connected(f, StationType::checkout);
                  Registration r = handedOff();
                  api->orders.insert(r.id, sampleOrder(3));
                  test::editData(*f.state, [](StationData& d) {
                      CatalogPackage package;
                      package.id = 1;
                      d.catalog = CatalogData{};
                      d.catalog->enabled = true;
                      d.catalog->packages = {package};
                  });
                  auto* navigator = new Navigator(new QWidget);
                  navigator->push(new CustomerDetailSheet(r, {}, customerSections(*f.state, r)));
                  return navigator;
              }});

}  // namespace vorn::gallery
