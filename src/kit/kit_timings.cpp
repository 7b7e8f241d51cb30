/*
 * Keeps one shared, changeable set of transition durations and runs a callback-driven animation.
 * Callers pass a duration in; a zero or negative one finishes before the call returns.
 */
#include "kit/kit_timings.h"

#include <QVariantAnimation>

namespace vorn {

KitTimings& KitTimings::current()
{
    static KitTimings timings;
    return timings;
}

KitTimings KitTimings::instant()
{
    using std::chrono::milliseconds;
    return {.pageSlide = milliseconds(0),
            .sheetSlide = milliseconds(0),
            .dialogFade = milliseconds(0),
            .toggleSlide = milliseconds(0)};
}

QVariantAnimation* animateValue(QObject* owner, double from, double to,
                                std::chrono::milliseconds duration, QEasingCurve curve,
                                std::function<void(double)> step, std::function<void()> done)
{
    // Both callbacks run before the caller gets its result, and that result is null, so callers
    // must handle a null animation.
    if (duration.count() <= 0) {
        step(to);
        if (done) {
            done();
        }
        return nullptr;
    }
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(static_cast<int>(duration.count()));
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step = std::move(step)](const QVariant& v) { step(v.toDouble()); });
    // Stopping the animation early emits no finished signal, so `done` runs only when the end is
    // reached.
    QObject::connect(animation, &QVariantAnimation::finished, owner, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
    // The animation deletes itself once stopped; a pointer kept beyond that dangles.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

}  // namespace vorn
