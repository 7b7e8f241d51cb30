#include "widgets/connection_pulse.h"

#include "kit/edge_band.h"
#include "kit/loop_clock.h"
#include "kit/paint_by_rects.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr std::chrono::milliseconds kOneWay{900};
constexpr int kFramesPerSecond = 20;
// The inner glow: a blur of 24 (deviation 12) at half strength 6 points inside the border.
constexpr double kGlowSigma = 12;
constexpr double kGlowMiddle = ConnectionPulseBorder::borderWidth + 6;
// How deep into the screen the frame and its glow can reach: repaints stay inside it.
// Beyond 40 points the glow's alpha is below 1/255 even at the pulse's height.
constexpr int kReach = 40;

}  // namespace

// The frame drawn over the child: the red border and its inner glow.
class ConnectionPulseBorder::Frame : public QWidget {
public:
    explicit Frame(ConnectionPulseBorder* owner) : QWidget(owner), owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Only the band along the edges changes from one frame of the pulse to the next.
    void updateBand()
    {
        QRegion band(rect());
        band -= QRegion(rect().adjusted(kReach, kReach, -kReach, -kReach));
        update(band);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (glow_.size() != size()) {
            makePictures();
        }
        const double opacity = owner_->borderOpacity();
        QPainter p(this);
        paintByRects(p, event->region(), [&](const QRect&) {
            p.setOpacity(opacity / 2);
            p.drawImage(0, 0, glow_);
            p.setOpacity(opacity);
            p.drawImage(0, 0, border_);
        });
    }

private:
    // The same two pictures serve every value of the pulse: only their opacity
    // changes from one frame to the next.
    void makePictures()
    {
        // The glow fades from the border inwards (`d` is negative inside).
        const auto profile = [](double d) {
            return 1.0 - normalBelow(-d - kGlowMiddle, kGlowSigma);
        };
        glow_ = edgeBandImage(size(), QRectF(rect()), 0, red, profile, kReach);
        border_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        border_.fill(Qt::transparent);
        QPainter p(&border_);
        const QRect r = rect();
        p.fillRect(QRect(0, 0, r.width(), borderWidth), red);
        p.fillRect(QRect(0, r.height() - borderWidth, r.width(), borderWidth), red);
        p.fillRect(QRect(0, borderWidth, borderWidth, r.height() - 2 * borderWidth), red);
        p.fillRect(
            QRect(r.width() - borderWidth, borderWidth, borderWidth, r.height() - 2 * borderWidth),
            red);
    }

    ConnectionPulseBorder* owner_;
    QImage glow_;
    QImage border_;
};

ConnectionPulseBorder::ConnectionPulseBorder(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), frame_(new Frame(this)), clock_(new LoopClock(this, 2 * kOneWay, kFramesPerSecond))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
    installEventFilter(this);

    // One loop is there and back.
    connect(clock_, &LoopClock::ticked, this, [this](double phase) { setPulse(triangle(phase)); });

    frame_->hide();
    frame_->raise();
    render();
}

void ConnectionPulseBorder::setFacts(const ConnectionFacts& facts)
{
    if (facts == facts_) {
        return;
    }
    facts_ = facts;
    render();
}

bool ConnectionPulseBorder::isPulsing() const
{
    return clock_->isRunning();
}

bool ConnectionPulseBorder::isTicking() const
{
    return clock_->isTicking();
}

void ConnectionPulseBorder::render()
{
    if (connectionPulseOn(facts_)) {
        frame_->setGeometry(rect());
        frame_->show();
        frame_->raise();
        clock_->start();
    } else {
        clock_->stop();
        pulse_ = 0;
        frame_->hide();
    }
}

void ConnectionPulseBorder::setPulse(double value)
{
    pulse_ = value;
    frame_->updateBand();
}

bool ConnectionPulseBorder::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever is added over the child later stays under the frame.
    if (watched == this && event->type() == QEvent::ChildAdded && frame_->isVisible()) {
        QMetaObject::invokeMethod(frame_, &QWidget::raise, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ConnectionPulseBorder::resizeEvent(QResizeEvent* event)
{
    frame_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

}  // namespace vorn
