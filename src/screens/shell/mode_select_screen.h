#pragma once

#include "screens/shell/mode_card.h"

#include <QWidget>

namespace vorn {

class AppState;

// Asks a device that has never chosen how it is used: Standalone or Coordinated.
class ModeSelectScreen : public QWidget {
    Q_OBJECT
public:
    explicit ModeSelectScreen(AppState& state, QWidget* parent = nullptr);

    ModeCard* standaloneCard() const { return standalone_; }
    ModeCard* coordinatedCard() const { return coordinated_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeCard* standalone_;
    ModeCard* coordinated_;
};

}  // namespace vorn
