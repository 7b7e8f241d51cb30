#pragma once

#include "services/timings.h"
#include "widgets/idle_screensaver_model.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vorn {

class IdleSlideshow;

// Wraps a station's page and covers it with a full-screen slideshow of the Core's
// pictures (or the themed idle card) when nobody has pressed anything on it for the
// idle time and the station's queue is empty. A tap, or customers arriving in the
// queue, lifts it again. Whether it runs, the idle time and the transition are this
// device's settings, handed over with the rest of its facts by its owner.
//
// Only presses and drags on the wrapped page count as activity: hovering, scrolling
// and keys do not, nor do presses on pages pushed over it (the countdown goes on
// there, and the slideshow may be found shown on returning).
//
// The slideshow takes the keyboard focus from the page it covers, so that a key
// lifts it (and a screen reader says what covers the page); lifted, it hands the
// focus back.
class IdleScreensaver : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `content`, which fills the whole widget. Of `timings` it
    // reads the idle minute, the slide time and the transition time.
    IdleScreensaver(const Timings& timings, QWidget* content, QWidget* parent = nullptr);
    ~IdleScreensaver() override;

    // A shown slideshow follows new facts at once: customers in the queue lift it,
    // new pictures or a new card replace the slide. A countdown keeps running with
    // the settings it started with.
    void setFacts(const IdleFacts& facts);
    const IdleFacts& facts() const { return facts_; }

    QWidget* content() const { return content_; }
    IdleSlideshow* slideshow() const { return slideshow_; }
    bool showing() const { return showing_; }
    int slideIndex() const { return slideIndex_; }
    // What is left of the idle time, or none when no countdown runs.
    std::optional<Millis> idleCountdown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void armIdleTimer();
    void tryActivate();
    void dismiss();
    void nextSlide();
    // Brings the shown slide in line with the facts (pictures, card, transition).
    void presentSlide();

    Timings timings_;
    IdleFacts facts_;
    QWidget* content_;
    IdleSlideshow* slideshow_;
    QTimer idleTimer_;
    QTimer slideTimer_;
    bool showing_ = false;
    int slideIndex_ = 0;
    bool armedOnce_ = false;
    QPointer<QWidget> focusBefore_;
};

}  // namespace vorn
