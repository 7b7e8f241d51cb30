// Arbitrary bytes give a schedule or a JsonError, and every derived value of it
// can be computed.

#include "fuzz_support.h"
#include "models/schedule.h"

#include <QTime>

using namespace vorn;

// Slots are probed at both ends of the day, then their reservations are checked for flags that
// must imply one another and for names joined without loss.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decoded = fuzz::decoded(data, size, &ScheduleData::fromJson);
    if (!decoded) {
        return 0;
    }
    const ScheduleData& d = *decoded;
    const auto names = d.serviceNames();
    fuzz::require(names.size() <= d.blocks.size());
    for (const TimeSlot& slot : d.timeSlots) {
        const qint64 minutes = slot.startMinutes();
        // The comparison is strict: 23:59 is minute 1439, so a slot starting at 1438 is past and
        // one at 1439 is not.
        fuzz::require(slot.isPast(QTime(23, 59)) == (minutes < 23 * 60 + 59));
        fuzz::require(!slot.isPast(QTime(0, 0)) || minutes < 0);
        fuzz::require(!slot.displayTime().isNull() || slot.startTime.isNull());
        for (const SlotReservation& r : slot.reservations) {
            fuzz::require(!r.isCancelled() || r.isFinished());
            fuzz::require(r.isLocal || !r.isFinished());
            fuzz::require(r.hasPromo() == !r.promoCodes().isEmpty());
            // The extra one is the separator, kept even when both names are empty: 3 and 4 letters
            // give 8.
            fuzz::require(r.fullName().size() ==
                          r.customerFirstName.size() + r.customerLastName.size() + 1);
        }
    }
    return 0;
}
