#pragma once

#include <QList>
#include <QWidget>

namespace vorn {

class Modal;

// The layer above everything in a window that holds open sheets, dialogs and
// action sheets, newest on top. It covers its host and is hidden while empty, so
// it never stands in the way of the pages beneath.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    explicit OverlayLayer(QWidget* host);

    // The overlay of the navigator `context` stands in; without one, a layer over
    // context's window (made on first use).
    static OverlayLayer* of(QWidget* context);

    void add(Modal* modal);
    QList<Modal*> modals() const;
    Modal* top() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vorn
