#pragma once

#include "screens/standalone/standalone_screen_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

namespace vorn {

class AppState;
class Button;
class IconButton;
class LaneColumn;
class NavigationBar;
class RenderScheduler;
class StandaloneStore;

// The working screen of Standalone mode: the walk-in queue in three lanes (a
// board on a wide window, one stacked list on a narrow one), "Add Walk-In" at
// the bottom and a gear that opens the settings. Every action is one store
// operation; the store's notification redraws the screen.
class StandaloneScreen : public QWidget {
    Q_OBJECT
public:
    StandaloneScreen(AppState& state, StandaloneStore& store, QWidget* parent = nullptr);

    StandaloneLayout currentLayout() const { return layout_; }
    // The lanes in the order walk-in, in progress, resolved.
    const QList<LaneColumn*>& lanes() const { return lanes_; }
    Button* addButton() const { return add_; }
    IconButton* settingsButton() const { return settings_; }
    // Brings the screen in line with the store now (tests).
    void flush();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // Builds the lanes for `layout` in place of the ones shown.
    void arrange(StandaloneLayout layout);
    void openSettings();
    void openForm();
    void openDetail(const QString& id);
    QCoro::Task<> confirmClearResolved();

    AppState& state_;
    StandaloneStore& store_;
    RenderScheduler* renderer_;
    NavigationBar* bar_;
    IconButton* settings_;
    QWidget* body_ = nullptr;
    Button* add_;
    StandaloneLayout layout_ = StandaloneLayout::stacked;
    QList<LaneColumn*> lanes_;
};

}  // namespace vorn
