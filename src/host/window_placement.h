#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QWidget;

namespace vorn {

class Preferences;

// `frame` moved, and shrunk where it must be, so that it lies within `available`.
QRect keptWithin(QRect frame, const QRect& available);

// The first window of a device on a screen whose free area is `available`:
// `preferred`, centred, where the screen has room for it and for the title bar
// and borders the window manager adds; else maximized, so that the window
// manager (which alone knows its decorations) fits it to the free area, with
// `rect` as large as that area allows for when it is restored.
struct FirstWindow {
    QRect rect;
    bool maximized = false;
    bool operator==(const FirstWindow&) const = default;
};
FirstWindow firstWindow(const QSize& preferred, const QRect& available);

// Where the main window is and what size it has, remembered apart for each place
// the device serves (a station's id, "standalone"): a kiosk left full screen and
// a camera station in a window each come back as they were left. A device's
// first window is fitted to the screen it opens on.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    static constexpr int saveDelayMs = 400;

    WindowPlacement(QWidget* window, Preferences& preferences, QSize preferred,
                    QObject* parent = nullptr);

    // Before the window is first shown: as it was left at the place last served,
    // else fitted to its screen.
    void placeInitially();

    // The window serves `place` from now on: what it had at the place before is
    // kept, and what it had here last time comes back. An empty place changes
    // nothing (a screen that belongs to no station, such as pairing).
    void follow(const QString& place);
    const QString& place() const { return place_; }

    // The preference key that holds the geometry of `place`.
    static QString keyFor(const QString& place);
    static const QString placeKey;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool restore();
    void fitFirstWindow();
    void save();

    QPointer<QWidget> window_;
    Preferences& preferences_;
    QSize preferred_;
    QString place_;
    QTimer saveTimer_;
};

}  // namespace vorn
