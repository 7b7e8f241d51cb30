#include "widgets/idle_screensaver.h"

#include "widgets/idle_slideshow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

// Presses and drags count as someone using the station; hovering, scrolling and
// keys do not.
bool isPressOrDrag(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    default:
        return false;
    }
}

}  // namespace

IdleScreensaver::IdleScreensaver(const Timings& timings, QWidget* content, QWidget* parent)
    : QWidget(parent), timings_(timings), content_(content), slideshow_(new IdleSlideshow(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    slideshow_->hide();

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &IdleScreensaver::tryActivate);
    connect(&slideTimer_, &QTimer::timeout, this, &IdleScreensaver::nextSlide);
    connect(slideshow_, &IdleSlideshow::tapped, this, &IdleScreensaver::dismiss);
    // Presses land on whichever widget of the page is under the finger, and are not
    // passed up to this one when that widget takes them.
    QCoreApplication::instance()->installEventFilter(this);
}

IdleScreensaver::~IdleScreensaver()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void IdleScreensaver::setFacts(const IdleFacts& facts)
{
    if (facts == facts_) {
        return;
    }
    const bool switched = facts.enabled != facts_.enabled;
    facts_ = facts;
    if (!showing_) {
        // Switched on in the settings, the idle time counts from now rather than from
        // the next press; switched off, nothing counts.
        if (switched && armedOnce_) {
            armIdleTimer();
        }
        return;
    }
    if (!facts_.enabled || !facts_.queueEmpty) {
        dismiss();
        return;
    }
    presentSlide();
}

std::optional<Millis> IdleScreensaver::idleCountdown() const
{
    if (!idleTimer_.isActive()) {
        return std::nullopt;
    }
    return Millis(idleTimer_.remainingTime());
}

bool IdleScreensaver::eventFilter(QObject* watched, QEvent* event)
{
    if (!showing_ && isPressOrDrag(*event) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            armIdleTimer();
        }
    }
    return false;
}

void IdleScreensaver::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!armedOnce_) {
        armedOnce_ = true;
        armIdleTimer();
    }
}

void IdleScreensaver::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    slideshow_->setGeometry(rect());
}

void IdleScreensaver::armIdleTimer()
{
    idleTimer_.stop();
    if (!facts_.enabled) {
        return;
    }
    const qint64 minute = std::max<qint64>(1, timings_.idleMinute.count());
    const qint64 minutes =
        std::min<qint64>(facts_.timeoutMinutes, std::numeric_limits<int>::max() / minute);
    idleTimer_.start(static_cast<int>(minutes * minute));
}

void IdleScreensaver::tryActivate()
{
    if (!facts_.queueEmpty) {
        armIdleTimer();
        return;
    }
    showing_ = true;
    slideIndex_ = 0;
    slideTimer_.start(timings_.idleSlide);
    slideshow_->clear();
    slideshow_->setGeometry(rect());
    slideshow_->raise();
    slideshow_->show();
    // Not from a page pushed over the station: the focus stays where the user is.
    QWidget* focused = window()->focusWidget();
    if (isVisible() && (!focused || isAncestorOf(focused))) {
        focusBefore_ = focused;
        slideshow_->setFocus(Qt::OtherFocusReason);
    }
    presentSlide();
}

void IdleScreensaver::dismiss()
{
    slideTimer_.stop();
    if (showing_) {
        showing_ = false;
        const bool hadFocus = window()->focusWidget() == slideshow_;
        slideshow_->hide();
        slideshow_->clear();
        if (hadFocus && focusBefore_ && focusBefore_->isVisible()) {
            focusBefore_->setFocus(Qt::OtherFocusReason);
        }
        focusBefore_.clear();
    }
    armIdleTimer();
}

void IdleScreensaver::nextSlide()
{
    // Nobody sees a minimised or hidden station: keep the slide, decode and animate
    // nothing, and go on from there when it shows again.
    if (!isVisible() || window()->isMinimized()) {
        return;
    }
    const int next = nextSlideIndex(slideIndex_, facts_.pictures.size());
    if (next != slideIndex_) {
        slideIndex_ = next;
        presentSlide();
    }
}

void IdleScreensaver::presentSlide()
{
    IdleSlide slide{.picture = pictureForSlide(facts_.pictures, slideIndex_), .card = facts_.card};
    slideshow_->present(slideIndex_, std::move(slide), facts_.transition, timings_.idleTransition);
}

}  // namespace vorn
