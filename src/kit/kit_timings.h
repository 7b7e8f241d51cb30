#pragma once

#include <QEasingCurve>
#include <QObject>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace vorn {

// How long the kit's transitions take. One place, so that tests can make every
// transition instant (KitTimings::current() = KitTimings::instant()).
struct KitTimings {
    std::chrono::milliseconds pageSlide{300};
    std::chrono::milliseconds sheetSlide{280};
    std::chrono::milliseconds dialogFade{180};
    std::chrono::milliseconds toggleSlide{150};

    static KitTimings& current();
    static KitTimings instant();
};

// Runs `step` with values going from `from` to `to` over `duration`, then `done`.
// A zero duration applies the end value and calls `done` at once, so instant
// transitions need no event loop. The animation belongs to `owner`.
QVariantAnimation* animateValue(QObject* owner, double from, double to,
                                std::chrono::milliseconds duration, QEasingCurve curve,
                                std::function<void(double)> step, std::function<void()> done = {});

}  // namespace vorn
