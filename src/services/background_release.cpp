#include "services/background_release.h"

#include "services/background.h"

namespace vorn {

namespace {

// Long enough that a look costs nothing, short enough that memory is back soon.
constexpr int kLookEveryMs = 1000;

}  // namespace

BackgroundRelease::BackgroundRelease(QObject* parent) : QObject(parent)
{
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &BackgroundRelease::look);
}

BackgroundRelease::~BackgroundRelease() = default;

void BackgroundRelease::waitForFreed()
{
    backgroundPool().waitForDone();
}

void BackgroundRelease::keep(std::unique_ptr<Held> held)
{
    held_.push_back(std::move(held));
    // The screens showing the old list mostly take the new one in this very turn
    // of the event loop: the next one often finds the list alone already.
    QTimer::singleShot(0, this, &BackgroundRelease::look);
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void BackgroundRelease::look()
{
    for (auto it = held_.begin(); it != held_.end();) {
        if (!(*it)->alone()) {
            ++it;
            continue;
        }
        // The only copy left: no other thread can reach it, so it is freed there.
        Held* last = it->release();
        it = held_.erase(it);
        backgroundPool().start([last] { delete last; });
    }
    if (held_.empty()) {
        timer_.stop();
    }
}

}  // namespace vorn
