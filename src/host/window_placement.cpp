#include "host/window_placement.h"

#include "platform/preferences.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorn {

QRect keptWithin(QRect frame, const QRect& available)
{
    if (available.isEmpty()) {
        return frame;
    }
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (frame.right() > available.right()) {
        frame.moveRight(available.right());
    }
    if (frame.bottom() > available.bottom()) {
        frame.moveBottom(available.bottom());
    }
    if (frame.left() < available.left()) {
        frame.moveLeft(available.left());
    }
    if (frame.top() < available.top()) {
        frame.moveTop(available.top());
    }
    return frame;
}

namespace {

// What the title bar and borders of the usual desktops take around a window.
// Only a shown window knows its own, too late to place it.
constexpr QMargins decorationRoom(8, 40, 8, 8);

}  // namespace

FirstWindow firstWindow(const QSize& preferred, const QRect& available)
{
    const QRect room = available.marginsRemoved(decorationRoom);
    QRect rect(QPoint(0, 0), preferred);
    rect.moveCenter(room.center());
    const QRect kept = keptWithin(rect, room);
    return {kept, kept.size() != preferred};
}

const QString WindowPlacement::placeKey = QStringLiteral("window_place");

QString WindowPlacement::keyFor(const QString& place)
{
    static const QString base = QStringLiteral("window_geometry");
    return place.isEmpty() ? base : base + QLatin1Char('_') + place;
}

WindowPlacement::WindowPlacement(QWidget* window, Preferences& preferences, QSize preferred,
                                 QObject* parent)
    : QObject(parent), window_(window), preferences_(preferences), preferred_(preferred)
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &WindowPlacement::save);
    // Quitting from the menu closes no window: what the last moments changed is
    // kept all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (saveTimer_.isActive()) {
            saveTimer_.stop();
            save();
        }
    });
    if (window_) {
        window_->installEventFilter(this);
    }
}

void WindowPlacement::placeInitially()
{
    place_ = preferences_.text(placeKey).value_or(QString());
    // Qt keeps a restored window on the screens there are now, title bar
    // included.
    if (!restore()) {
        fitFirstWindow();
    }
}

void WindowPlacement::follow(const QString& place)
{
    if (!window_ || place.isEmpty() || place == place_) {
        return;
    }
    saveTimer_.stop();
    save();
    place_ = place;
    preferences_.setText(placeKey, place_);
    if (!restore()) {
        // A place served for the first time starts from the window as it is.
        save();
    }
}

bool WindowPlacement::restore()
{
    const std::optional<QString> stored = preferences_.text(keyFor(place_));
    // What cannot be read is ignored: the window stays as it is.
    return stored && window_->restoreGeometry(QByteArray::fromBase64(stored->toLatin1()));
}

void WindowPlacement::fitFirstWindow()
{
    const QScreen* screen = window_->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isEmpty()) {
        window_->resize(preferred_);
        return;
    }
    const FirstWindow first = firstWindow(preferred_, available);
    window_->setGeometry(first.rect);
    if (first.maximized) {
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    }
}

void WindowPlacement::save()
{
    if (window_) {
        preferences_.setText(keyFor(place_),
                             QString::fromLatin1(window_->saveGeometry().toBase64()));
    }
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                if (window_->isVisible()) {
                    saveTimer_.start();
                }
                break;
            case QEvent::Close:
                if (saveTimer_.isActive()) {
                    saveTimer_.stop();
                    save();
                }
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
