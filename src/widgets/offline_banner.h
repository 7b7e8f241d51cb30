#pragma once

#include "widgets/state_banner.h"

namespace vorn {

class Button;
class Spinner;
class ThemedLabel;

// The red bar across the top of a set-up station that lost its Core: why, and a
// way to start the Core again when its computer's watchdog answers. It follows
// AppState by itself and takes no space while the station is connected.
//
//   column->addWidget(new OfflineBanner(state));
class OfflineBanner : public StateBanner {
    Q_OBJECT
public:
    static inline const QColor background = QColor(0xC6, 0x28, 0x28);

    explicit OfflineBanner(AppState& state, QWidget* parent = nullptr);

    QString text() const;
    Button* relaunchButton() const { return relaunch_; }
    Spinner* spinner() const { return spinner_; }

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
    Button* relaunch_;
    Spinner* spinner_;
};

}  // namespace vorn
