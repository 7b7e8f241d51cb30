/*
 * Fills a simulated event with a schedule around the current time and, unless an empty one is
 * asked for, with invented guests. The day is planned first: bookings are added at once, while
 * today's registrations are queued as timed closures, sorted by time and then run, so that they
 * enter the event in order of arrival. After that the finished day is read back to put guests at
 * the camera and the preview and to set entitlements and a hand-off. Nearly all choices come from
 * one seeded stream of numbers, so the order of the draws is part of the result, as is the clock's
 * reading.
 */
#include "sim_seed.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <random>

namespace vorn::sim {

using json::toStd;

namespace {

// std::mt19937's output is fixed by the standard, unlike the library's
// distributions, so a seed gives the same event on every machine.
class Dice {
public:
    explicit Dice(quint32 seed) : engine_(seed) {}
    // Takes the remainder of the engine's raw 32-bit value, giving 0 to n-1, so n must be above
    // zero. One call uses up one value of the stream: adding, dropping or reordering a call shifts
    // the draws after it and changes the event a seed gives.
    int below(int n) { return static_cast<int>(engine_() % static_cast<quint32>(n)); }
    bool oneIn(int n) { return below(n) == 0; }
    template <class T, size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

private:
    std::mt19937 engine_;
};

const char* const firstNames[] = {
    "Ana",   "Ben",  "Carla", "David", "Elena",  "Farid",  "Grace", "Hiro",  "Isla",   "Jonah",
    "Keira", "Liam", "Maya",  "Noah",  "Olivia", "Priya",  "Quinn", "Rosa",  "Samuel", "Tara",
    "Umar",  "Vera", "Wes",   "Yara",  "Zoe",    "Marcus", "Leah",  "Tomas", "Nadia",  "Owen"};
const char* const lastNames[] = {"Alvarez",   "Brooks",    "Chen",     "Dubois",   "Eriksen",
                                 "Fischer",   "Garcia",    "Hughes",   "Ivanova",  "Jensen",
                                 "Kowalski",  "Lindqvist", "Moreau",   "Nakamura", "O'Brien",
                                 "Patel",     "Quinlan",   "Romero",   "Silva",    "Thompson",
                                 "Underwood", "Varga",     "Whitaker", "Young",    "Zimmer"};
const char* const childNames[] = {"Mia",  "Leo",  "Ava", "Finn", "Lily", "Max",  "Ella",
                                  "Theo", "Nora", "Sam", "Ivy",  "Jack", "Ruby", "Eli"};
const char* const wishes[] = {"a red bike", "a puppy",     "a telescope",
                              "snow boots", "a paint set", "a toy train"};
const char* const areaCodes[] = {"312", "415", "617", "206"};

struct Person {
    QString first;
    QString last;
    QString email;
    QString phone;
};

// Invents guests whose full names and e-mails are unique within one seeding. It holds a reference
// to the caller's dice, so its draws come from the same stream as the caller's, and the dice must
// outlive it.
class People {
public:
    explicit People(Dice& dice) : dice_(dice) {}

    Person next()
    {
        Person p;
        // Draws again until the pair is new. The tables allow 30 × 25 = 750 pairs and the loop
        // would not end once all are used; the seeding needs at most 119: 6 earlier visits, 98
        // bookings in a full seven-hour schedule and 15 walk-ins.
        do {
            p.first = QString::fromUtf8(dice_.pick(firstNames));
            p.last = QString::fromUtf8(dice_.pick(lastNames));
        } while (used_.contains(p.first + u' ' + p.last));
        used_.insert(p.first + u' ' + p.last);
        QString local = (p.first + u'.' + p.last).toLower();
        // An apostrophe is dropped from the address: O'Brien becomes obrien.
        local.remove(u'\'');
        // example.com and 555-01xx are reserved for fiction: nobody real is reached.
        p.email = local + QStringLiteral("@example.com");
        // The running count picks the number, not the dice: guest 0 gets (312) 555-0100, guest 99
        // (312) 555-0199 and guest 100 (415) 555-0100. Numbers repeat after 400 guests.
        p.phone = QStringLiteral("(%1) 555-01%2")
                      .arg(QLatin1String(areaCodes[(count_ / 100) % 4]))
                      .arg(count_ % 100, 2, 10, QLatin1Char('0'));
        ++count_;
        return p;
    }

    // Draws until `count` different names are found, joined as "Mia; Leo". The table has 14 names,
    // so a larger count would never finish; callers ask for three at most. Siblings differ, but
    // two families may share a name.
    QString children(int count)
    {
        QStringList names;
        while (names.size() < count) {
            const QString name = QString::fromUtf8(dice_.pick(childNames));
            if (!names.contains(name)) {
                names.append(name);
            }
        }
        return names.join(QStringLiteral("; "));
    }

private:
    Dice& dice_;
    QSet<QString> used_;
    int count_ = 0;
};

QString confirmationCode(Dice& dice, QSet<QString>& used)
{
    // 24 letters and 8 digits, 32 in all, to match the below(32) draw; I, O, 0 and 1 are left out.
    // Changing either string's length means changing the matching draw.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static const char digits[] = "23456789";
    QString code;
    // A repeated code is thrown away whole and drawn afresh. In the assignment that places the
    // digit, the right side is evaluated first since C++17, so the digit is drawn before its
    // position; splitting the statement must keep that order or the seed's event changes.
    do {
        code.clear();
        for (int i = 0; i < 6; ++i) {
            code.append(QLatin1Char(alphabet[dice.below(32)]));
        }
        // Every code holds a digit, as the booking service's codes do.
        code[dice.below(6)] = QLatin1Char(digits[dice.below(8)]);
    } while (used.contains(code));
    used.insert(code);
    return code;
}

QString syncId(Dice& dice)
{
    QString id = QStringLiteral("mrd-");
    for (int i = 0; i < 10; ++i) {
        id.append(QLatin1Char("0123456789abcdef"[dice.below(16)]));
    }
    return id;
}

// Builds the marker of a booking. `label` may be null and then becomes JSON null under both keys;
// the test is needed because a JSON string cannot be built from a null pointer.
Json marker(const char* type, const char* label, const char* package, const char* fill,
            const char* border)
{
    Json m = Json::object();
    m["booking_type"] = type;
    m["type_label"] = label ? Json(label) : Json();
    m["label"] = label ? Json(label) : Json();
    m["package_name"] = package;
    m["fill"] = fill;
    m["border"] = border;
    return m;
}

struct PackageChoice {
    const char* name;
    const char* includes;
    double price;
    const char* markerFill;
    const char* markerBorder;
};

// Picked by position: online bookings draw 0 to 3, where 3 means no package, and walk-ins take
// their index modulo 3. A new row needs both places changed. The names and contents are UTF-8.
const PackageChoice packageChoices[] = {
    {"Classic", "1 print (5×7), 2 digital images", 29.00, "#E3F2FD", "#1E88E5"},
    {"Deluxe", "2 prints, all digital images, 1 ornament", 49.00, "#E8F5E9", "#2E7D32"},
    {"Gold Sleigh", "Framed 8×10, 4 prints, all digital images", 89.00, "#FFF4D6", "#C9A227"},
};

Json orderItem(const char* title, double price, bool addon, int quantity)
{
    return Json{{"title", title}, {"price", price}, {"is_addon", addon}, {"quantity", quantity}};
}

// The package (and maybe an ornament) booked with a visit: its added packages and
// its pre-booked order.
std::pair<Json, Json> bookedItems(const PackageChoice& package, bool ornament)
{
    Json added = Json::array({Json{{"label", std::string(package.name) + " Package"},
                                   {"includes", package.includes},
                                   {"qty", 1}}});
    Json items = Json::array({orderItem(package.name, package.price, false, 1)});
    // The total is kept by hand beside the items: two ornaments at 12.00 add 24.00, so a Deluxe
    // with ornaments comes to 73.00. A changed price or quantity must be changed in both places.
    double total = package.price;
    if (ornament) {
        added.push_back(Json{{"name", "Keepsake ornament"}, {"qty", 2}});
        items.push_back(orderItem("Keepsake ornament", 12.00, true, 2));
        total += 24.00;
    }
    Json order = Json{{"order_status", 1}, {"total", total}, {"packages", std::move(items)}};
    return {std::move(added), std::move(order)};
}

// A registration made at the desk for `p`.
Json walkInRecord(const Person& p, const QString& code)
{
    Json r = SimEvent::blankRecord();
    r["code"] = toStd(code);
    r["first_name"] = toStd(p.first);
    r["last_name"] = toStd(p.last);
    r["email"] = toStd(p.email);
    r["phone"] = toStd(p.phone);
    return r;
}

// One guest of a load trial's crowd: names repeat (a season outgrows the name
// tables), the e-mail is kept apart by its number.
Json crowdRecord(Dice& dice, int n, const QString& code, const char* status, const QDateTime& at)
{
    // Names are drawn directly and not through People, so a crowd of any size neither runs out of
    // pairs nor uses up those of the other guests. The e-mail is unique as long as callers pass a
    // different `n` each time.
    Person p;
    p.first = QString::fromUtf8(dice.pick(firstNames));
    p.last = QString::fromUtf8(dice.pick(lastNames));
    QString local = (p.first + u'.' + p.last).toLower();
    local.remove(u'\'');
    p.email = QStringLiteral("%1.%2@example.com").arg(local).arg(n);
    p.phone = QStringLiteral("(%1) 555-01%2")
                  .arg(QLatin1String(dice.pick(areaCodes)))
                  .arg(n % 100, 2, 10, QLatin1Char('0'));
    Json r = walkInRecord(p, code);
    r["child_name"] = dice.pick(childNames);
    r["group_size"] = 2 + dice.below(3);
    r["status"] = status;
    r["created_at"] = toStd(localStamp(at));
    r["updated_at"] = toStd(at.toString(Qt::ISODateWithMs));
    return r;
}

// Slots every 15 minutes for Santa photos and every 30 for pets, from the top of
// the hour two hours ago through the next five hours, within today.
void layoutSchedule(SimEvent& event, int nowMinute)
{
    const QList<Service> services = {{1, QStringLiteral("Santa Photos")},
                                     {2, QStringLiteral("Pet Photos with Santa")}};
    QList<Slot> daySlots;
    QList<Block> blocks;
    // Whole hours, cut off at both ends of the day. At 14:37 (minute 877) the range is 720 to
    // 1140, so 12:00 to 19:00; at 01:10 it starts at 0 and ends at 07:00; at 23:00 it runs from
    // 21:00 to midnight, three hours only.
    const int first = std::max(0, (nowMinute / 60 - 2) * 60);
    const int end = std::min(24 * 60, first + 7 * 60);
    qint64 slotId = 1;
    qint64 blockId = 1;
    for (int hour = first; hour < end; hour += 60) {
        const qint64 santaBlock = blockId++;
        const qint64 petBlock = blockId++;
        blocks.append({santaBlock, 1, hour, hour + 60, false});
        blocks.append({petBlock, 2, hour, hour + 60, false});
        // Ids follow the start time, the Santa slot before the pet slot at the same minute. One
        // hour gives six slots: ids 1 and 2 at :00, 3 at :15, 4 and 5 at :30, 6 at :45.
        for (int minute = hour; minute < hour + 60; minute += 15) {
            daySlots.append({slotId++, 1, minute, 15, 4, santaBlock});
            if (minute % 30 == 0) {
                daySlots.append({slotId++, 2, minute, 30, 2, petBlock});
            }
        }
    }
    event.setSchedule(services, daySlots, blocks);
}

// How far a booked guest has got, by how long ago their slot began; empty: not
// here (yet).
QString progressOf(Dice& dice, int minutesSinceStart, bool& cancelledOnline)
{
    // Reset on each call, since only the last branch sets it. Repeated entries in the tables below
    // act as weights: "checked_in" fills two of four places in `near`, so it comes up half the
    // time.
    cancelledOnline = false;
    const int e = minutesSinceStart;
    if (e < -30) {
        return {};
    }
    if (e < 0) {
        return dice.oneIn(3) ? QStringLiteral("registered") : QString();
    }
    if (e < 10) {
        static const char* const near[] = {"", "registered", "checked_in", "checked_in"};
        return QString::fromLatin1(dice.pick(near));
    }
    if (e < 30) {
        static const char* const recent[] = {
            "", "registered", "checked_in", "elf_processed", "photographed", "checked_in"};
        return QString::fromLatin1(dice.pick(recent));
    }
    if (e < 60) {
        static const char* const earlier[] = {"photographed", "previewing", "checkout",
                                              "complete",     "previewing", ""};
        return QString::fromLatin1(dice.pick(earlier));
    }
    // An hour or more after the start the visit is over: six of eight draws are complete, one is a
    // no-show and one an online cancellation. That last case reports both a status and the flag.
    const int r = dice.below(8);
    if (r == 6) {
        return QStringLiteral("no_show");
    }
    if (r == 7) {
        cancelledOnline = true;
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("complete");
}

}  // namespace

void seedEvent(SimEvent& event, const SeedOptions& options)
{
    event.documents() = defaultDocuments();
    const QDateTime now = event.clock().now().toLocalTime();
    const QDateTime midnight(now.date(), QTime(0, 0));
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    layoutSchedule(event, nowMinute);
    // An empty event still has its documents and schedule; it merely has no guests.
    if (options.empty) {
        return;
    }

    Dice dice(options.seed);
    People people(dice);
    QSet<QString> codes;
    // One counter numbers the earlier visits, the season, the walk-ins and the crowd in the order
    // they are built here, not in order of arrival. The six earlier visits take 100 to 105. Online
    // bookings use their confirmation code instead.
    qint64 photoCode = 100;
    const auto photoCodeText = [&photoCode] {
        return QStringLiteral("%1").arg(photoCode++, 3, 10, QLatin1Char('0'));
    };
    // Arrivals happen in time order, so registration ids and queue places follow it.
    std::vector<std::pair<QDateTime, std::function<void()>>> arrivals;
    // Keeps a time within today and not in the future. At 00:30 a walk-in from 95 minutes ago
    // becomes one at midnight.
    const auto clampToday = [&](const QDateTime& t) { return std::clamp(t, midnight, now); };

    // --- Earlier days: previous visits the host can find and reschedule ---------------
    for (int i = 0; i < 6; ++i) {
        Json r = walkInRecord(people.next(), photoCodeText());
        r["child_name"] = toStd(people.children(1 + dice.below(2)));
        r["group_size"] = 2 + dice.below(3);
        r["status"] = i == 4 ? "cancelled" : i == 5 ? "no_show" : "complete";
        // Spreads the six visits over the last three days, 37 minutes apart in time of day: i = 4
        // falls two days ago at minute 748, which is 12:28.
        const QDateTime created = midnight.addDays(-(1 + i % 3)).addSecs(60 * (600 + 37 * i));
        r["created_at"] = toStd(localStamp(created));
        r["updated_at"] = toStd(created.toString(Qt::ISODateWithMs));
        event.addRecord(std::move(r));
    }

    // --- A season of earlier days for load trials, spread over the last 60 days -------
    // Drawn from dice of their own, so that the rest of the event stays the seed's.
    Dice crowdDice(options.seed ^ 0x5eedu);
    for (int i = 0; i < options.season; ++i) {
        static const char* const ends[] = {"complete", "complete", "complete", "complete",
                                           "complete", "complete", "no_show",  "cancelled"};
        // Runs from 60 days ago down to yesterday, oldest first. With a season of 120, i = 0 gives
        // day 60 and i = 119 gives 60 - 59 = 1, so none lands on today. The time of day lies
        // between 9:00 and 16:59.
        const int day = 60 - (i * 60 / std::max(options.season, 1));
        const QDateTime at = midnight.addDays(-day).addSecs(60 * (540 + crowdDice.below(480)));
        event.addRecord(crowdRecord(crowdDice, i, photoCodeText(), crowdDice.pick(ends), at));
    }

    // --- Today's online bookings ----------------------------------------------------------
    int bookingCount = 0;
    bool lateArrival = false;
    bool lateAbsent = false;
    for (const Slot& slot : event.timeSlots()) {
        static const int santaCounts[] = {0, 0, 1, 1, 2, 3};
        static const int petCounts[] = {0, 0, 1};
        const int count = slot.serviceId == 1 ? dice.pick(santaCounts) : dice.pick(petCounts);
        for (int n = 0; n < count; ++n) {
            const Person p = people.next();
            Booking b;
            b.confirmationCode = confirmationCode(dice, codes);
            b.syncId = syncId(dice);
            b.firstName = p.first;
            b.lastName = p.last;
            b.email = p.email;
            b.phone = p.phone;
            const int children = 1 + dice.below(3);
            b.childName = people.children(children);
            b.partySize = children + 1 + dice.below(2);
            b.slotId = slot.id;
            // The first two bookings are always a VIP and a corporate one.
            const int drawn = dice.below(10);
            // `drawn` is taken even for the first two bookings, which keeps the number of draws
            // the same. Afterwards 0 and 1 may come up again as VIP and corporate; 2 to 5 give a
            // standard marker if there is a package, and 6 to 9 give none.
            const int kind = bookingCount < 2 ? bookingCount : drawn;
            ++bookingCount;
            const int packageIndex = dice.below(4);
            if (packageIndex < 3) {
                const PackageChoice& package = packageChoices[packageIndex];
                auto [added, order] = bookedItems(package, dice.oneIn(3));
                b.addedPackages = std::move(added);
                b.order = std::move(order);
                if (dice.oneIn(2)) {
                    // Read from the booking, because `order` has already been moved into it.
                    b.amountPrepaid = b.order["total"].get<double>();
                }
                b.orderText = QString::fromUtf8(package.name) + QStringLiteral(" Package");
                if (kind >= 2 && kind <= 5) {
                    b.stationMarker = marker("standard", nullptr, package.name, package.markerFill,
                                             package.markerBorder);
                }
            }
            if (kind == 0) {
                b.stationMarker = marker("vip", "VIP", "Gold Sleigh", "#F5C542", "#B8860B");
            } else if (kind == 1) {
                b.stationMarker =
                    marker("corporate", "Snowfield Ltd.", "Team Portrait", "#D0EBFF", "#1C7ED6");
            }
            if (dice.oneIn(6)) {
                b.promoCode = QStringLiteral("JINGLE10");
                b.savings = Json::array(
                    {Json{{"code", "jingle10"}, {"amount", "2.90"}, {"label", "Jingle 10% off"}}});
            }
            if (dice.oneIn(7)) {
                b.bookingTable = QStringLiteral("Igloo %1").arg(1 + dice.below(4));
            }
            bool cancelledOnline = false;
            const int sinceStart = nowMinute - slot.startMinute;
            QString status = progressOf(dice, sinceStart, cancelledOnline);
            // A slot that began a while ago always has a late guest who is here but
            // not checked in, and one who has not come.
            if (sinceStart >= 15 && sinceStart < 90 && !lateAbsent) {
                if (!lateArrival) {
                    status = QStringLiteral("registered");
                    lateArrival = true;
                } else {
                    status.clear();
                    lateAbsent = true;
                }
                // progressOf may have cancelled this booking when its slot began an hour or more
                // ago; the flag must not outlive the status it came with.
                cancelledOnline = false;
            }
            if (cancelledOnline) {
                b.cancelled = true;
                b.cancelReason = QStringLiteral("cancelled_online");
            }
            // Copied out first, since the booking is moved away on the next line and the arrival
            // still has to find it by code.
            const QString code = b.confirmationCode;
            event.addBooking(std::move(b));
            if (!status.isEmpty()) {
                // From ten minutes before the slot to four minutes after. A guest registered early
                // for a coming slot would land in the future, so the clamp brings them back to
                // now.
                const QDateTime at =
                    clampToday(midnight.addSecs(60 * (slot.startMinute - 10 + dice.below(15))));
                arrivals.emplace_back(
                    at, [&event, code, status, at] { event.admitBooking(code, status, at); });
            }
        }
    }

    // --- Walk-ins, one or more in every stage ---------------------------------------------
    struct WalkIn {
        const char* status;
        int minutesAgo;
    };
    // The position in this table matters: the index below decides who is a retake, has notes, a
    // pet or a promo code, and which package is bought. Insert a row in the middle and those
    // traits move to other guests.
    static const WalkIn walkIns[] = {
        {"registered", 4},     {"registered", 9},    {"checked_in", 12},   {"checked_in", 20},
        {"elf_processed", 25}, {"photographed", 35}, {"photographed", 40}, {"previewing", 48},
        {"checkout", 55},      {"checkout", 62},     {"complete", 95},     {"complete", 110},
        {"complete", 130},     {"cancelled", 70},    {"no_show", 150},
    };
    int index = 0;
    for (const WalkIn& w : walkIns) {
        Json r = walkInRecord(people.next(), photoCodeText());
        const int children = 1 + dice.below(2);
        r["child_name"] = toStd(people.children(children));
        r["group_size"] = children + 1;
        r["status"] = w.status;
        r["optin"] = dice.oneIn(2);
        // Stored as JSON text, not as an object, and consistent with the `optin` flag drawn just
        // above.
        r["optins"] = r["optin"].get<bool>() ? R"({"marketing":true,"photo_release":true})"
                                             : R"({"marketing":false,"photo_release":true})";
        r["postal_code"] =
            toStd(QStringLiteral("6%1").arg(dice.below(10000), 4, 10, QLatin1Char('0')));
        if (index == 3) {
            r["is_retake"] = true;
        }
        if (index % 5 == 1) {
            r["structured_notes"] = Json{{"Wish list", dice.pick(wishes)}, {"Allergies", "none"}};
        }
        if (index == 6) {
            r["pet_type"] = "Dog";
            r["pet_breed"] = "Beagle";
            r["notes"] = "Bringing the dog for the second round of photos";
        }
        // The code goes in with its spaces and mixed case, and the amounts come once as text and
        // once as a number, so whatever reads these fields meets both forms.
        if (index == 8) {
            r["promo_code"] = " Jingle10 ";
            r["savings"] =
                Json::array({Json{{"code", "JINGLE10"}, {"amount", "4.90"}},
                             Json{{"code", "SNOW5"}, {"amount", 5}, {"label", "Snow day"}}});
        }
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const bool completed = w.status == std::string_view("complete");
        const bool hasOrder = completed || w.status == std::string_view("checkout");
        const QDateTime at = clampToday(now.addSecs(-60 * w.minutesAgo));
        Json order;
        if (hasOrder) {
            // Chosen at the desk with the package sheet; paid once complete.
            auto [added, items] = bookedItems(packageChoices[index % 3], index % 3 == 1);
            r["added_packages"] = std::move(added);
            order = std::move(items);
            // Replaces the 1 that bookedItems sets: completed visits get 3, those at checkout stay
            // at 1. Index 10, for example, is a completed Deluxe with ornaments, 73.00 in total.
            order["order_status"] = completed ? 3 : 1;
        }
        // The closure owns the record and order and moves them out when it runs, so it must run
        // only once. The order has to wait for addRecord, which returns the id it is filed under;
        // a null order means the guest has none.
        arrivals.emplace_back(at,
                              [&event, r = std::move(r), order = std::move(order), at]() mutable {
                                  r["created_at"] = toStd(localStamp(at));
                                  r["updated_at"] = toStd(at.toString(Qt::ISODateWithMs));
                                  const qint64 id = event.addRecord(std::move(r));
                                  if (!order.is_null()) {
                                      event.setOrder(id, std::move(order));
                                  }
                              });
        ++index;
    }

    // --- Today's crowd for load trials: half waiting for the camera -------------------
    for (int i = 0; i < options.crowd; ++i) {
        static const char* const stages[] = {"checked_in",   "checked_in", "checked_in",
                                             "checked_in",   "checked_in", "elf_processed",
                                             "photographed", "previewing", "checkout",
                                             "complete"};
        const QDateTime at = clampToday(now.addSecs(-60 * (1 + crowdDice.below(240))));
        // Numbering goes on after the season's, so that no e-mail of the crowd equals one of the
        // season.
        Json r = crowdRecord(crowdDice, options.season + i, photoCodeText(), crowdDice.pick(stages), at);
        arrivals.emplace_back(at, [&event, r = std::move(r)]() mutable { event.addRecord(std::move(r)); });
    }

    // --- A test customer, as the host's test button makes them --------------------------
    const QDateTime testAt = clampToday(now.addSecs(-60 * 15));
    arrivals.emplace_back(testAt, [&event, at = testAt] {
        Json r = SimEvent::blankRecord();
        r["code"] = "__TEST__";
        r["first_name"] = "Testy";
        r["last_name"] = "McTest";
        r["phone"] = "0000000000";
        r["notes"] = "__VORN_TEST__";
        r["created_at"] = toStd(localStamp(at));
        event.addRecord(std::move(r));
    });

    // Clamping can give many arrivals the same time. A stable sort leaves those in the order they
    // were queued, bookings first, then walk-ins, crowd and test customer; std::sort would leave
    // their order open and the ids with it.
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, arrive] : arrivals) {
        arrive();
    }
    // Passes on the first number not yet handed out: 121 when there is neither season nor crowd.
    event.setNextCode(photoCode);

    // --- Who is being served right now, entitlements and the last hand-off -------------
    const Json today = event.registrations(event.todayText());
    bool cameraBusy = false;
    bool previewBusy = false;
    std::optional<qint64> lastCompleteWithOrder;
    for (const Json& r : today) {
        const qint64 id = r["id"].get<qint64>();
        const std::string status = r["status"].get<std::string>();
        if (status == "checked_in" && !cameraBusy) {
            event.start(id, QStringLiteral("camera"));
            cameraBusy = true;
        } else if (status == "photographed" && !previewBusy) {
            event.start(id, QStringLiteral("preview"));
            previewBusy = true;
        }
        if (status == "complete" && event.order(id)) {
            lastCompleteWithOrder = id;
        }
    }
    for (const Json& r : event.registrations(std::nullopt)) {
        const Json& code = r["code"];
        if (r["status"] == "complete" && code.is_string() && code != "__TEST__") {
            // The first number is 1 to 5 and the second lies between 0 and the first, hence the +
            // 1: for 3 the draw is below(4). These are the last draws from `dice`, so a longer
            // season, which means more of them, alters no guest above.
            const qint64 purchased = 1 + dice.below(5);
            event.setEntitlement(json::toQString(code.get<std::string>()),
                                 {purchased, dice.below(static_cast<int>(purchased) + 1)});
        }
    }
    // Holds the last completed registration with an order in the list's order; on a day without
    // one, no hand-off is recorded.
    if (lastCompleteWithOrder) {
        event.recordHandoff(QStringLiteral("checkout"), *lastCompleteWithOrder);
    }
}

}  // namespace vorn::sim
