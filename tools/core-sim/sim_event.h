#pragma once

// The simulated Core's event: registrations, the day's schedule of online
// bookings, orders, entitlements, hand-offs and the configuration documents, with
// the rules that move customers through the visit. Everything here is plain data
// and deterministic; the HTTP layer (core_api.h) turns requests into calls of it.
// Not thread-safe: the server serialises every call.

#include "json/json_readers.h"
#include "platform/clock.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace vorn::sim {

// One service of the day's schedule ("Santa Photos").
struct Service {
    qint64 id = 0;
    QString name;
};

// One time slot of a service, `startMinute` minutes after midnight.
struct Slot {
    qint64 id = 0;
    qint64 serviceId = 0;
    int startMinute = 0;
    int lengthMinutes = 15;
    qint64 capacity = 4;
    qint64 blockId = 0;  // the operations block the slot belongs to
};

// An hour of one service that a manager can close as a whole.
struct Block {
    qint64 id = 0;
    qint64 serviceId = 0;
    int startMinute = 0;
    int endMinute = 0;
    bool closed = false;
};

// An online booking of today's schedule, as the booking service holds it. It
// becomes a registration when the guest arrives, is checked in, or is matched by
// a walk-in.
struct Booking {
    QString confirmationCode;
    QString syncId;
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString childName;
    qint64 partySize = 1;
    qint64 slotId = 0;
    Json stationMarker = nullptr;
    QString orderText;
    QString bookingTable;
    QString promoCode;
    Json addedPackages = Json::array();
    Json savings = Json::array();
    double amountPrepaid = 0;
    Json order = nullptr;  // the pre-booked order, carried over to the registration
    std::optional<qint64> registrationId;
    bool cancelled = false;
    QString cancelReason;  // "cancelled_online" or "cancelled_on_mac"
};

struct Entitlement {
    qint64 purchased = 0;
    qint64 used = 0;
};

// What a rule did: done; nothing with that id or code; no such move from where
// the customer is (or the thing is closed); or a request the Core cannot take.
enum class Move { done, notFound, noMove, refused };

struct Outcome {
    Move move = Move::done;
    QString message;  // why, when not done

    static Outcome refused(QString why) { return {Move::refused, std::move(why)}; }
    static Outcome noMove(QString why) { return {Move::noMove, std::move(why)}; }
    static Outcome notFound(QString why) { return {Move::notFound, std::move(why)}; }
    bool done() const { return move == Move::done; }
};

// The walk-in matched bookings of today: the Core's 409 "booking_found".
struct BookingConflict {
    Json bookings;  // FoundBooking objects
};

// The configuration documents the Core serves as they are.
struct Documents {
    Json stations = Json::object();
    Json sections = Json::object();
    Json fields = Json::object();
    Json entitlements = Json::object();
    Json catalog = Json::object();
    Json themes = Json::array();
    Json closureReasons = Json::array();
    QString currentThemeId;
    QString eventName;
    QString locationName;
};

class SimEvent {
public:
    explicit SimEvent(const Clock& clock);

    const Clock& clock() const { return clock_; }
    QDate today() const;
    QString todayText() const;

    // --- Building the event (seeding) ----------------------------------------------
    Documents& documents() { return documents_; }
    const Documents& documents() const { return documents_; }
    void setSchedule(QList<Service> services, QList<Slot> daySlots, QList<Block> blocks);
    // Stores `record` (keys of blankRecord) under the next id; "id" and an unset
    // "sort_order" are filled in. Returns the id.
    qint64 addRecord(Json record);
    void addBooking(Booking booking);
    void setOrder(qint64 registrationId, Json order);
    void setEntitlement(const QString& code, Entitlement entitlement);
    void recordHandoff(const QString& station, qint64 registrationId);
    // The booking's guest arrived at `arrivedAt` and has got as far as `status`.
    // Returns the registration's id; none for an unknown code.
    std::optional<qint64> admitBooking(const QString& confirmationCode, const QString& status,
                                       const QDateTime& arrivedAt);
    // The photo code the next walk-in gets when it brings none.
    void setNextCode(qint64 next) { nextCode_ = next; }
    // A registration object with every key the Core sends, at its default.
    static Json blankRecord();

    // --- Registrations --------------------------------------------------------------
    // Every registration in creation order, or those created on `date`, by queue order.
    Json registrations(const std::optional<QString>& date) const;
    std::optional<Json> registration(qint64 id) const;
    // None for a station id the Core does not know.
    std::optional<Json> queue(const QString& station) const;
    Json overview() const;
    // Every registration of today, by queue order (what counts and queues start from).
    std::vector<const Json*> todaysRecords() const;

    // The new registration, the bookings of today it matched, or a refusal.
    std::variant<Json, BookingConflict, Outcome> createRegistration(const Json& body);
    // The updated registration, or notFound / refused.
    std::variant<Json, Outcome> updateRegistration(qint64 id, const Json& fields);

    // Stage moves. `station` is the station the calling device works as, when known.
    Outcome checkin(qint64 id);
    Outcome uncheckin(qint64 id);
    Outcome start(qint64 id, const std::optional<QString>& station);
    Outcome advance(qint64 id, const std::optional<QString>& station);
    Outcome retake(qint64 id);
    Outcome returnToQueue(qint64 id);
    Outcome cancel(qint64 id);
    Outcome restore(qint64 id);
    Outcome reassign(qint64 id, const QString& station);
    Outcome reorder(const Json& ids);
    Outcome setCatalogSelection(qint64 id, const Json& body);
    // The pre-booked order of a registration, if it has one.
    std::optional<Json> order(qint64 id) const;
    Json latestHandoff(const QString& station) const;
    QString nextCode() const;

    // --- Schedule and bookings --------------------------------------------------------
    Json schedule(const std::optional<QString>& date) const;
    const std::vector<Booking>& bookings() const { return bookings_; }
    const QList<Slot>& timeSlots() const { return slots_; }
    Outcome scheduleCheckin(const QString& confirmationCode);
    Outcome scheduleArrive(const QString& confirmationCode);
    Outcome scheduleCancel(const QString& confirmationCode);
    // BookingMatch objects for the query, at most 20.
    Json lookupReservations(const QString& query, bool byName) const;

    // --- Entitlements -------------------------------------------------------------------
    // The counts of a photo code; noMove while entitlements are switched off.
    std::variant<Json, Outcome> entitlements(const QString& code) const;
    std::variant<Json, Outcome> addEntitlements(const QString& code, const Json& amount);

    // --- Operations ---------------------------------------------------------------------
    Json operationsBlocks() const;
    // {"closed", "affected"} after closing the open blocks among "block_ids".
    std::variant<Json, Outcome> closeBlocks(const Json& body);
    // The registration or booking with that cloud sync id, as "First Last".
    std::optional<QString> personWithSyncId(const QString& syncId) const;

    // --- Derived wording -------------------------------------------------------------
    // "10:30 AM" for a minute of the day.
    static QString clockText(int minuteOfDay);

private:
    Json* find(qint64 id);
    const Json* find(qint64 id) const;
    Booking* bookingByCode(const QString& code);
    const Slot* slotById(qint64 id) const;
    const Slot* slotAt(qint64 serviceId, int minuteOfDay) const;
    // The record as sent: "is_late" worked out for now.
    Json present(const Json& record) const;
    bool isLate(const Json& record) const;
    // Applies `apply` to the record (which answers whether it moved) and stamps it.
    Outcome change(qint64 id, const std::function<Outcome(Json&)>& apply);
    // Moves the customer to `status`, waiting there, whatever the status was.
    Outcome settleTo(qint64 id, const QString& status);
    void touch(Json& record) const;
    // The booking's registration, made now when it has none yet.
    Json& registrationFor(Booking& booking);
    Json foundBooking(const Booking& booking, const Json& record, const Json& matchedOn) const;
    bool arrived(const Booking& booking) const;
    Json reservationOf(const Booking& booking) const;
    Json reservationOf(const Json& record, const Booking* booking) const;
    QString drawCode();

    const Clock& clock_;
    Documents documents_;
    std::vector<Json> records_;  // creation order
    std::vector<Booking> bookings_;
    QList<Service> services_;
    QList<Slot> slots_;
    QList<Block> blocks_;
    std::map<qint64, Json> orders_;
    std::map<QString, Entitlement> entitlements_;
    std::map<QString, std::pair<qint64, QString>> handoffs_;  // station → (id, stamp)
    QDateTime lastHandoffAt_;
    qint64 nextId_ = 1;
    qint64 nextCode_ = 100;
    qint64 nextOrderId_ = 5001;
};

// Minute of the day of a "YYYY-MM-DDTHH:MM[:SS[.mmm]]" text on `day`; none when it
// does not parse or falls on another day.
std::optional<int> minuteOfDayOn(const QString& dateTime, const QDate& day);
// Local time as "YYYY-MM-DDTHH:MM:SS".
QString localStamp(const QDateTime& time);
// UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ".
QString utcStamp(const QDateTime& time);

}  // namespace vorn::sim
