#include "platform/adapters/avahi_qt_poll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Avahi frees watches and time-outs from inside their own callbacks, which run inside
// the signal of the very notifier or timer being freed: those are switched off at once
// and deleted once the event loop is back in charge.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};
template <typename T>
using LaterPtr = std::unique_ptr<T, LaterDeleter>;

}  // namespace

// Avahi declares these two types without defining them; each poll implementation
// gives them its own body.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent lastEvents = static_cast<AvahiWatchEvent>(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    LaterPtr<QSocketNotifier> readable;
    LaterPtr<QSocketNotifier> writable;

    void dispatch(AvahiWatchEvent event)
    {
        lastEvents = event;
        // May free this watch: nothing of it is touched afterwards.
        callback(this, fd, event, userdata);
    }

    void update(AvahiWatchEvent events)
    {
        readable->setEnabled((events & AVAHI_WATCH_IN) != 0);
        writable->setEnabled((events & AVAHI_WATCH_OUT) != 0);
    }

    ~AvahiWatch()
    {
        for (QSocketNotifier* notifier : {readable.get(), writable.get()}) {
            notifier->setEnabled(false);
            notifier->disconnect();
        }
    }
};

struct AvahiTimeout {
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    LaterPtr<QTimer> timer;

    void arm(const struct timeval* when)
    {
        if (when == nullptr) {
            timer->stop();
            return;
        }
        // `when` is a wall-clock instant; a negative age is how far ahead it lies.
        const AvahiUsec aheadMs = (-avahi_age(when) + 999) / 1000;
        timer->start(static_cast<int>(std::clamp<AvahiUsec>(aheadMs, 0, INT_MAX)));
    }

    ~AvahiTimeout()
    {
        timer->stop();
        timer->disconnect();
    }
};

namespace vorn {

namespace {

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata)
{
    auto* watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watch->readable.reset(new QSocketNotifier(fd, QSocketNotifier::Read));
    watch->writable.reset(new QSocketNotifier(fd, QSocketNotifier::Write));
    // Errors and hang-ups show as readability; the callback reads and learns of them.
    QObject::connect(watch->readable.get(), &QSocketNotifier::activated,
                     [watch] { watch->dispatch(AVAHI_WATCH_IN); });
    QObject::connect(watch->writable.get(), &QSocketNotifier::activated,
                     [watch] { watch->dispatch(AVAHI_WATCH_OUT); });
    watch->update(events);
    return watch;
}

void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events)
{
    watch->update(events);
}

AvahiWatchEvent watchGetEvents(AvahiWatch* watch)
{
    return watch->lastEvents;
}

void watchFree(AvahiWatch* watch)
{
    delete watch;
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* when,
                         AvahiTimeoutCallback callback, void* userdata)
{
    auto* timeout = new AvahiTimeout;
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer.reset(new QTimer);
    timeout->timer->setSingleShot(true);
    // May free the time-out: nothing of it is touched afterwards.
    QObject::connect(timeout->timer.get(), &QTimer::timeout,
                     [timeout] { timeout->callback(timeout, timeout->userdata); });
    timeout->arm(when);
    return timeout;
}

void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when)
{
    timeout->arm(when);
}

void timeoutFree(AvahiTimeout* timeout)
{
    delete timeout;
}

}  // namespace

AvahiQtPoll::AvahiQtPoll()
    : api_{
          .userdata = this,
          .watch_new = watchNew,
          .watch_update = watchUpdate,
          .watch_get_events = watchGetEvents,
          .watch_free = watchFree,
          .timeout_new = timeoutNew,
          .timeout_update = timeoutUpdate,
          .timeout_free = timeoutFree,
      }
{
}

}  // namespace vorn
