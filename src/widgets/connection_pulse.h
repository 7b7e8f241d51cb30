#pragma once

#include "widgets/status_banner_model.h"

#include <QWidget>

namespace vorn {
class LoopClock;
}

namespace vorn {

// Wraps a whole station screen and, while the set-up station is not connected,
// lays a pulsing red frame over it that takes no touches. The pulse runs 900 ms
// each way and stops as soon as the connection is back. Every frame of the pulse
// repaints the station under the band it covers, so it steps 20 times a second
// (plenty for a slow fade) and pauses while the station cannot be seen.
//
//   auto* page = new ConnectionPulseBorder(stationPage);
//   page->setFacts(facts);  // on every render of its owner
class ConnectionPulseBorder : public QWidget {
    Q_OBJECT
public:
    static constexpr int borderWidth = 5;
    static inline const QColor red = QColor(0xFF, 0x3B, 0x30);

    explicit ConnectionPulseBorder(QWidget* child, QWidget* parent = nullptr);

    // Starts or stops the pulse when the facts differ from those shown.
    void setFacts(const ConnectionFacts& facts);
    const ConnectionFacts& facts() const { return facts_; }

    QWidget* child() const { return child_; }
    // The pulse is on (it ticks only while the station can be seen).
    bool isPulsing() const;
    bool isTicking() const;
    // The pulse's value from 0 to 1 (0 while off).
    double pulse() const { return pulse_; }
    // The border's opacity at the current value: 0.25 + 0.6 × value.
    double borderOpacity() const { return 0.25 + 0.6 * pulse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Frame;

    void render();
    void setPulse(double value);

    ConnectionFacts facts_;
    QWidget* child_;
    Frame* frame_;
    LoopClock* clock_;
    double pulse_ = 0;
};

}  // namespace vorn
