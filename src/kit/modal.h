#pragma once

#include "kit/completion.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace vorn {

// Base of everything shown over a dimmed backdrop in the overlay layer: bottom
// sheets, dialogs, action sheets. It paints the backdrop, places the subclass's
// panel, animates it in and out, keeps Tab inside itself, and turns a tap on the
// backdrop or Escape into dismiss() (unless made non-dismissible). A modal
// deletes itself once closed.
class Modal : public QWidget {
    Q_OBJECT
public:
    enum class Entrance { slideUp, fade };

    ~Modal() override;

    // Shows the modal in the overlay layer of `context`'s window.
    void open(QWidget* context);
    // Closes with `result` for the awaiting caller (when it holds the completion).
    void finish(std::any result);
    // What a tap outside and Escape do: close with nothing.
    virtual void dismiss();

    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    bool isDismissible() const { return dismissible_; }
    bool isClosing() const { return closing_; }
    QWidget* panel() const { return panel_; }

protected:
    Modal(Entrance entrance, QWidget* panel);

    void attach(detail::Completion* completion) { completion_ = completion; }
    // Closes without touching the completion: backdrop out, panel out, delete.
    void closeModal();

    // Where the panel rests inside `area` (the modal's whole rectangle).
    virtual QRect panelGeometry(const QRect& area) const = 0;
    // The modal's area changed size; fit the panel's parts before it is placed.
    virtual void fitTo(const QRect& area) { Q_UNUSED(area); }
    // Return pressed with nothing else taking it.
    virtual void activateDefault() {}
    // What takes the focus on opening; the modal itself when none.
    virtual QWidget* initialFocus() const { return nullptr; }
    // Places the panel again (its content changed size).
    void relayout();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setProgress(double progress);
    void setFading(bool fading);
    std::chrono::milliseconds duration() const;

    Entrance entrance_;
    QWidget* panel_;
    QPointer<detail::Completion> completion_;
    QPointer<QWidget> previousFocus_;
    QGraphicsOpacityEffect* fadeEffect_ = nullptr;
    QPointer<QVariantAnimation> entering_;
    double progress_ = 0.0;
    bool dismissible_ = true;
    bool closing_ = false;
};

}  // namespace vorn
