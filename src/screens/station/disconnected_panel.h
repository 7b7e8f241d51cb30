#pragma once

#include "screens/station/station_screen_model.h"

#include <QWidget>

namespace vorn {

class AppState;
class Button;
class Spinner;
class ThemedLabel;

// What a station without data shows while the Core cannot be reached.
class DisconnectedPanel : public QWidget {
    Q_OBJECT
public:
    explicit DisconnectedPanel(AppState& state, QWidget* parent = nullptr);

    void setView(const DisconnectedPanelView& view);
    ThemedLabel* message() const { return message_; }
    Spinner* spinner() const { return spinner_; }
    Button* relaunchButton() const { return relaunch_; }
    Button* retryButton() const { return retry_; }

private:
    ThemedLabel* message_;
    Spinner* spinner_;
    Button* relaunch_;
    Button* retry_;
};

}  // namespace vorn
