/*
 * Combines the basic `createRegistration` and `move` calls into whole customer actions: a walk-in,
 * a booking's check-in and a test customer. Each step is awaited before the next begins, so a
 * record exists before it is moved and is checked in before it is started.
 */
#include "services/backend.h"

#include "platform/clock.h"

namespace vorn {

namespace {

// Built outside the coroutines: g++ 12 rejects string literals inside braced lists
// in a coroutine body.
Json testCustomerBody(qint64 millis)
{
    static const char* const firstNames[] = {"Testy", "Sample", "Demo", "Trial", "Checky"};
    static const char* const lastNames[] = {"McTest", "Example", "Sampleton", "Tester", "Proof"};
    Json body = Json::object();
    body["first_name"] = firstNames[millis % 5];
    // `millis` must not be negative, or the remainder would index before the array. 7003 gives
    // "Trial" (7003 % 5 = 3) and "Sampleton" (7 % 5 = 2).
    body["last_name"] = lastNames[(millis / 1000) % 5];
    body["phone"] = "0000000000";
    body["group_size"] = 1;
    body["code"] = "__TEST__";
    body["notes"] = "__VORN_TEST__";
    body["source_type"] = 1;
    return body;
}

}  // namespace

Backend::Backend(const Clock& clock) : clock_(clock) {}

Backend::~Backend() = default;

QString todayDateString(const Clock& clock)
{
    // Local time makes the day change at the device's own midnight, not at UTC's.
    const QDate d = clock.now().toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString Backend::todayDateString() const
{
    // Unqualified, the name would find this member, which takes no clock.
    return vorn::todayDateString(clock_);
}

QCoro::Task<std::optional<Registration>> Backend::createWalkIn(Json body)
{
    const std::optional<Registration> created = co_await createRegistration(std::move(body));
    if (!created) {
        co_return std::nullopt;
    }
    if (created->status == u"registered") {
        co_await move(StageMove::checkIn, created->id);
    }
    co_await move(StageMove::start, created->id);
    // This copy predates the moves, so its status is still the one given at creation.
    co_return created;
}

QCoro::Task<bool> Backend::checkInBooking(FoundBooking booking, bool andStart)
{
    const StageMove first =
        booking.action == u"return_to_queue" ? StageMove::restore : StageMove::checkIn;
    const bool done = co_await move(first, booking.id);
    if (!done) {
        co_return false;
    }
    if (andStart) {
        co_await move(StageMove::start, booking.id);
    }
    // True reports the first move only, whatever the start returned.
    co_return true;
}

QCoro::Task<std::optional<Registration>> Backend::createTestCustomer()
{
    co_return co_await createRegistration(testCustomerBody(clock_.now().toMSecsSinceEpoch()));
}

}  // namespace vorn
