#pragma once

#include "services/timings.h"
#include "widgets/idle_screensaver_model.h"

#include <QCoroTask>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace vorn {

// What one slide shows: a picture file, or the idle card.
struct IdleSlide {
    std::optional<QString> picture;
    IdleCard card;

    bool operator==(const IdleSlide&) const = default;
};

// The full-screen layer of the idle screensaver: slides on black, each new one
// entering with the transition while the one before leaves with the same animation
// run backwards. Pictures are decoded off the UI thread and cover the whole layer;
// one that cannot be read shows the card instead. The layer takes every pointer
// event, so nothing below it reacts while it is shown, and reports a tap; with the
// keyboard focus it takes every key too, and any key counts as a tap.
class IdleSlideshow : public QWidget {
    Q_OBJECT
public:
    explicit IdleSlideshow(QWidget* parent = nullptr);

    // Shows `slide` as slide number `key`. A new key brings it in with `transition`;
    // the key shown now takes the new content in place, without a transition.
    void present(int key, IdleSlide slide, IdleTransition transition, Millis duration);
    // Drops every slide, so the next one appears at once.
    void clear();

    // The picture on screen, or none while the card (or nothing yet) is shown.
    std::optional<QString> shownPicture() const;
    bool showsCard() const;
    bool transitioning() const { return previous_.has_value(); }

Q_SIGNALS:
    void tapped();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layer {
        int key = 0;
        IdleSlide slide;
        QImage picture;  // null: the card
        QPixmap rendered;
    };

    QCoro::Task<> load(quint64 request, int key, IdleSlide slide);
    void apply(Layer layer);
    void render(Layer& layer) const;
    void paintLayer(QPainter& painter, const Layer& layer, double value) const;

    std::optional<Layer> current_;
    std::optional<Layer> previous_;
    // The slide asked for last, which may still be loading.
    std::optional<std::pair<int, IdleSlide>> wanted_;
    quint64 request_ = 0;
    IdleTransition transition_ = IdleTransition::fade;
    Millis duration_{0};
    double progress_ = 1.0;
    QPointer<QVariantAnimation> animation_;
    std::optional<QPoint> pressedAt_;
};

// Paints the idle card over `rect`: the background, and centred in it the circle
// with the icon, the title and the subtitle.
void paintIdleCard(QPainter& painter, const QRectF& rect, const IdleCard& card);

}  // namespace vorn
