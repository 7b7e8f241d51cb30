#pragma once

#include "stations/santa_model.h"

#include <QWidget>

namespace vorn {

class AppState;
class InitialsTile;
class RenderScheduler;
class ThemedLabel;

// The photographer's display: the customer at the head of the Santa queue in
// large type, or "Ready" while nobody waits. No buttons; it follows AppState.
class SantaStation : public QWidget {
    Q_OBJECT
public:
    explicit SantaStation(AppState& state, QWidget* parent = nullptr);

    void renderNow();
    const SantaView& view() const { return view_; }

private:
    void render();

    AppState& state_;
    SantaView view_;
    QWidget* readyPage_;
    QWidget* customerPage_;
    InitialsTile* initials_;
    ThemedLabel* name_;
    ThemedLabel* children_;
    ThemedLabel* group_;
    ThemedLabel* notes_;
    ThemedLabel* moreWaiting_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
