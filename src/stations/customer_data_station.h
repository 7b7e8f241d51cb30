#pragma once

#include "stations/customer_data_model.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace vorn {

class AppState;
class Button;
class RenderScheduler;
class ThemedLabel;

// The panel beside a sales point: a small window kept above the others that
// shows, in large calm type, the order of the customer just handed off at the
// station it follows, so the packages stay in sight after the point of sale
// closes. It follows the Core's latest hand-off, which the state loads every few
// seconds; its only action is choosing which station to follow.
class CustomerDataStation : public QWidget {
    Q_OBJECT
public:
    explicit CustomerDataStation(AppState& state, QWidget* parent = nullptr);
    // The window is an ordinary one again once the panel goes.
    ~CustomerDataStation() override;

    void renderNow();
    Button* watchButton() const { return watch_; }
    ThemedLabel* waitingLabel() const { return waiting_; }
    // The order view is shown (rather than the waiting panel).
    bool showsOrder() const;
    // What the order view shows; none while waiting.
    const std::optional<OrderView>& shownOrder() const { return shown_; }
    QWidget* orderView() const { return orderPage_; }

    // "Watching: …": the action sheet of stations to follow.
    QCoro::Task<> chooseStation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void buildOrder(const OrderView& view);

    AppState& state_;
    Button* watch_;
    QStackedLayout* body_;
    QWidget* waitingPage_;
    ThemedLabel* waiting_;
    QWidget* orderPage_;
    QVBoxLayout* orderColumn_;
    QWidget* orderContent_ = nullptr;
    std::optional<OrderView> shown_;
    std::optional<qint64> shownId_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
