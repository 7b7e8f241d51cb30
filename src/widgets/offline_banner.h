#pragma once

#include "widgets/state_banner.h"
#include "widgets/status_banner_model.h"

namespace vorn {

class Button;
class Spinner;
class ThemedLabel;

// The red bar across the top of a set-up station that lost its Core: why, and a
// way to start the Core again when its computer's watchdog answers. It takes no
// space while the station is connected.
//
//   auto* banner = new OfflineBanner;
//   connect(banner, &OfflineBanner::relaunchRequested, ...);
//   banner->setFacts(facts);  // on every render of its owner
class OfflineBanner : public StateBanner {
    Q_OBJECT
public:
    static inline const QColor background = QColor(0xC6, 0x28, 0x28);

    explicit OfflineBanner(QWidget* parent = nullptr);

    // Renders again when the facts differ from those shown.
    void setFacts(const ConnectionFacts& facts);
    const ConnectionFacts& facts() const { return facts_; }

    QString text() const;
    Button* relaunchButton() const { return relaunch_; }
    Spinner* spinner() const { return spinner_; }

Q_SIGNALS:
    // "Relaunch Core" was pressed.
    void relaunchRequested();

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ConnectionFacts facts_;
    ThemedLabel* text_;
    Button* relaunch_;
    Spinner* spinner_;
};

}  // namespace vorn
