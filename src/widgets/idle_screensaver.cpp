#include "widgets/idle_screensaver.h"

#include "platform/appearance.h"
#include "services/app_state.h"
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

IdleScreensaver::IdleScreensaver(AppState& state, QWidget* content, QWidget* parent)
    : QWidget(parent), state_(state), content_(content), slideshow_(new IdleSlideshow(this))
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
    connect(&state_, &AppState::changed, this, &IdleScreensaver::onStateChanged);
    if (Appearance* appearance = state_.platform().appearance) {
        // The card of a theme that follows the system changes with it.
        connect(appearance, &Appearance::changed, this, [this] {
            if (showing_) {
                presentSlide();
            }
        });
    }
    // Presses land on whichever widget of the page is under the finger, and are not
    // passed up to this one when that widget takes them.
    QCoreApplication::instance()->installEventFilter(this);
}

IdleScreensaver::~IdleScreensaver()
{
    QCoreApplication::instance()->removeEventFilter(this);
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
    if (!state_.overrides().idleEnabled) {
        return;
    }
    const qint64 minute = std::max<qint64>(1, state_.timings().idleMinute.count());
    const qint64 minutes = std::min<qint64>(idleTimeoutMinutes(state_.overrides(), state_.config()),
                                            std::numeric_limits<int>::max() / minute);
    idleTimer_.start(static_cast<int>(minutes * minute));
}

void IdleScreensaver::tryActivate()
{
    if (!state_.queue().isEmpty()) {
        armIdleTimer();
        return;
    }
    showing_ = true;
    slideIndex_ = 0;
    slideTimer_.start(state_.timings().idleSlide);
    slideshow_->clear();
    slideshow_->setGeometry(rect());
    slideshow_->raise();
    slideshow_->show();
    presentSlide();
}

void IdleScreensaver::dismiss()
{
    slideTimer_.stop();
    if (showing_) {
        showing_ = false;
        slideshow_->hide();
        slideshow_->clear();
    }
    armIdleTimer();
}

void IdleScreensaver::nextSlide()
{
    const int next = nextSlideIndex(slideIndex_, state_.idleImages().size());
    if (next != slideIndex_) {
        slideIndex_ = next;
        presentSlide();
    }
}

void IdleScreensaver::presentSlide()
{
    const Appearance* appearance = state_.platform().appearance;
    IdleSlide slide{.picture = pictureForSlide(state_.idleImages(), slideIndex_),
                    .card = idleCardFor(state_.effectiveTheme(), state_.stationType(),
                                        appearance != nullptr && appearance->isDark())};
    slideshow_->present(slideIndex_, std::move(slide),
                        idleTransitionFrom(state_.overrides().idleTransition),
                        state_.timings().idleTransition);
}

void IdleScreensaver::onStateChanged()
{
    if (!showing_) {
        return;
    }
    if (!state_.queue().isEmpty()) {
        dismiss();
        return;
    }
    presentSlide();
}

}  // namespace vorn
