#include "kit/modal.h"

#include "kit/kit_style.h"
#include "kit/kit_timings.h"
#include "kit/overlay_layer.h"
#include "kit/paint_by_rects.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vorn {

Modal::Modal(Entrance entrance, QWidget* panel) : entrance_(entrance), panel_(panel)
{
    panel_->setParent(this);
    panel_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse events that the modal leaves unhandled must not travel on to the widgets it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    kit::followPalette(this);
}

Modal::~Modal()
{
    // A modal destroyed without finish(), for instance along with its window, still completes its
    // caller.
    if (completion_) {
        completion_->complete();
    }
}

std::chrono::milliseconds Modal::duration() const
{
    return entrance_ == Entrance::slideUp ? KitTimings::current().sheetSlide
                                          : KitTimings::current().dialogFade;
}

void Modal::open(QWidget* context)
{
    Q_ASSERT(context);
    // Read before the modal takes the focus below, so that closeModal() can give it back.
    previousFocus_ = QApplication::focusWidget();
    OverlayLayer::of(context)->add(this);
    fitTo(rect());
    setProgress(0.0);
    setFading(true);
    QWidget* focus = initialFocus();
    (focus ? focus : this)->setFocus(Qt::PopupFocusReason);
    entering_ = animateValue(
        this, 0.0, 1.0, duration(), QEasingCurve::OutCubic, [this](double v) { setProgress(v); },
        [this] { setFading(false); });
}

void Modal::setFading(bool fading)
{
    // The effect renders the panel through an offscreen pixmap: only while the
    // panel fades in or out.
    if (fading && entrance_ == Entrance::fade && duration().count() > 0 && !fadeEffect_) {
        fadeEffect_ = new QGraphicsOpacityEffect(panel_);
        // Starts at the current progress, so the panel does not flash at full opacity before the
        // first step.
        fadeEffect_->setOpacity(progress_);
        panel_->setGraphicsEffect(fadeEffect_);
    } else if (!fading && fadeEffect_) {
        // Removing the effect from the widget also deletes it, so the pointer has to be cleared
        // with it.
        panel_->setGraphicsEffect(nullptr);
        fadeEffect_ = nullptr;
    }
}

void Modal::finish(std::any result)
{
    if (completion_) {
        completion_->complete(std::move(result));
    }
    closeModal();
}

void Modal::dismiss()
{
    finish({});
}

void Modal::closeModal()
{
    if (closing_) {
        return;
    }
    closing_ = true;
    if (entering_) {
        // Otherwise the entrance would go on raising progress_ while the exit lowers it.
        entering_->stop();
    }
    setFading(true);
    // The panel stays visible during the exit, but its controls no longer react.
    panel_->setEnabled(false);
    if (previousFocus_) {
        previousFocus_->setFocus(Qt::PopupFocusReason);
    }
    // Starts from where the entrance had got to: closed at 0.4, the panel goes from 0.4 to 0 with
    // no jump.
    animateValue(
        this, progress_, 0.0, duration(), QEasingCurve::InCubic,
        [this](double v) { setProgress(v); },
        [this] {
            hide();
            deleteLater();
        });
}

void Modal::setProgress(double progress)
{
    progress_ = progress;
    const QRect rest = panelGeometry(rect());
    if (entrance_ == Entrance::slideUp) {
        // The distance that takes the panel just below the bottom edge. In a modal 800 high with
        // the panel resting at 500 it is 300, so at progress 0.25 the panel is 225 below its
        // place.
        const int hidden = height() - rest.top();
        panel_->setGeometry(rest.translated(0, qRound(hidden * (1.0 - progress))));
    } else {
        panel_->setGeometry(rest.translated(0, qRound(12 * (1.0 - progress))));
        if (fadeEffect_) {
            fadeEffect_->setOpacity(progress);
        }
    }
    update();
}

void Modal::relayout()
{
    setProgress(progress_);
}

bool Modal::eventFilter(QObject* watched, QEvent* event)
{
    // Something in the panel changed size (a message shown, a row added): fit it.
    if (watched == panel_ && event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void Modal::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const double dim = AppPalette::dark() ? 0.6 : 0.4;
    const QColor shade(0, 0, 0, qRound(255 * dim * progress_));
    // The whole window is dimmed anew on every frame of the slide, and wherever the
    // station below repaints while the modal is up.
    paintByRects(p, event->region(), [&](const QRect& piece) { p.fillRect(piece, shade); });
}

void Modal::resizeEvent(QResizeEvent* event)
{
    // Must come before relayout(), which asks panelGeometry() where the panel now goes.
    fitTo(rect());
    relayout();
    QWidget::resizeEvent(event);
}

void Modal::mousePressEvent(QMouseEvent* event)
{
    if (!panel_->geometry().contains(event->position().toPoint()) && dismissible_ && !closing_) {
        dismiss();
    }
    event->accept();
}

void Modal::wheelEvent(QWheelEvent* event)
{
    // The page beneath does not scroll behind the backdrop.
    event->accept();
}

void Modal::keyPressEvent(QKeyEvent* event)
{
    if (closing_) {
        return;
    }
    // Escape ends here even when the modal cannot be dismissed, so nothing beneath gets to act on
    // it.
    if (event->key() == Qt::Key_Escape) {
        if (dismissible_) {
            dismiss();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activateDefault();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Modal::focusNextPrevChild(bool next)
{
    // Tab walks only the modal's own controls, round and round.
    QWidget* start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start))) {
        start = this;
    }
    QWidget* candidate = start;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start) {
            return true;
        }
        // The modal itself takes the focus only when it has no control to give it
        // to (so that Escape still reaches it); it is no stop of its own.
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) &&
            !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

}  // namespace vorn
