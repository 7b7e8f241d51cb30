#include "host/startup_trace.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vorn {

Q_LOGGING_CATEGORY(lcStartup, "vorn.startup", QtWarningMsg)

namespace {

class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget& window) : QObject(&window), window_(&window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window_) {
            qApp->removeEventFilter(this);
            // The backing store is flushed to the screen right after the paint
            // events of this update, before the next turn of the event loop.
            QTimer::singleShot(0, this, [this] {
                qCInfo(lcStartup, "first frame at %lld", QDateTime::currentMSecsSinceEpoch());
                deleteLater();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void traceFirstFrame(QWidget& window)
{
    if (lcStartup().isInfoEnabled()) {
        qApp->installEventFilter(new FirstFrameWatch(window));
    }
}

}  // namespace vorn
