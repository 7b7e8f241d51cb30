#pragma once

#include "kit/tappable.h"
#include "widgets/schedule_strip_model.h"

#include <QCoroTask>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace vorn {

class IconButton;
class Pill;
class ScrollView;
class Spinner;
class ThemedLabel;

// A small coloured tag that runs a reservation's action ("Check In", "Here",
// "Cancel"): white bold text on the colour.
class ActionChip : public Tappable {
    Q_OBJECT
public:
    ActionChip(ScheduleAction action, const QString& who, QWidget* parent = nullptr);

    ScheduleAction action() const { return action_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScheduleAction action_;
};

// One reservation in a slot card: the name (struck through when cancelled, cut
// with an ellipsis) and, in the selected slot, a local reservation's progress or
// a cloud reservation's chips.
class ReservationRow : public QWidget {
    Q_OBJECT
public:
    ReservationRow(const ReservationView& view,
                   const std::function<void(ScheduleAction, const SlotReservation&)>& onAction,
                   QWidget* parent = nullptr);

    const ReservationView& view() const { return view_; }
    ThemedLabel* progressLabel() const { return progress_; }
    ActionChip* chip(ScheduleAction action) const;
    QList<ActionChip*> chips() const { return chips_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReservationView view_;
    ThemedLabel* progress_ = nullptr;
    QList<ActionChip*> chips_;
};

// One slot: 160 by 96 on the panel colour, its border telling selection and
// lateness, the time and the count, and its reservations (or "Passed" /
// "Available"). A past slot is drawn at half opacity. Tapping it selects it.
class SlotCard : public Tappable {
    Q_OBJECT
public:
    SlotCard(std::function<void(qint64)> onTap,
             std::function<void(ScheduleAction, const SlotReservation&)> onAction,
             QWidget* parent = nullptr);

    // Shows `view`; answers whether anything changed.
    bool setView(const SlotView& view);
    const SlotView& view() const { return view_; }

    ThemedLabel* countLabel() const { return count_; }
    ThemedLabel* emptyLabel() const { return empty_; }
    ThemedLabel* serviceLabel() const { return service_; }
    QList<ReservationRow*> rows() const { return rows_; }

    static constexpr int width = 160;
    static constexpr int height = 96;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    std::function<void(qint64)> onTap_;
    std::function<void(ScheduleAction, const SlotReservation&)> onAction_;
    SlotView view_;
    bool fresh_ = true;
    ThemedLabel* service_;
    ThemedLabel* time_;
    ThemedLabel* count_;
    ThemedLabel* empty_;
    ScrollView* list_;
    QWidget* listBody_;
    QVBoxLayout* listColumn_;
    QList<ReservationRow*> rows_;
};

// The row of slot cards: scrolls sideways by the mouse wheel (either direction),
// by touch, and follows the keyboard focus; Left and Right move between cards.
class SlotScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit SlotScroller(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
};

// The day's schedule as a collapsible band: a header with the totals, a refresh
// button and "Show Past", and a sideways row of slot cards. It takes a small
// struct of facts and keeps its own state (expanded, showing the past, the
// selected slot); it takes no space while there is nothing to show. Facts equal
// to those shown touch no widget.
class ScheduleStrip : public QWidget {
    Q_OBJECT
public:
    // `onRefresh` asks for a cloud refresh (the owner calls setRefreshing);
    // `onAction` runs an action on a confirmation code, the selection already
    // cleared.
    ScheduleStrip(std::function<void()> onRefresh,
                  std::function<void(ScheduleAction, const QString&)> onAction,
                  QWidget* parent = nullptr);

    void setFacts(const ScheduleFacts& facts);
    void setRefreshing(bool refreshing);

    const StripState& state() const { return state_; }
    const StripView& view() const { return view_; }
    bool refreshing() const { return refreshing_; }

    // For tests and the gallery.
    void selectSlot(std::optional<qint64> slotId);
    void setExpanded(bool expanded);
    void setShowPast(bool showPast);
    Tappable* headerToggle() const { return toggle_; }
    Tappable* showPastToggle() const { return showPast_; }
    IconButton* refreshButton() const { return refresh_; }
    Spinner* refreshSpinner() const { return spinner_; }
    Pill* totalsPill() const { return totals_; }
    ThemedLabel* serviceLabel() const { return service_; }
    SlotCard* cardFor(qint64 slotId) const;
    QList<SlotCard*> cards() const;
    SlotScroller* scroller() const { return scroller_; }

private:
    void render();
    void tapped(qint64 slotId);
    void requestAction(ScheduleAction action, const SlotReservation& reservation);
    void run(ScheduleAction action, const SlotReservation& reservation);
    QCoro::Task<> confirmCancel(SlotReservation reservation);
    void moveFocus(SlotCard* from, int step);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<void()> onRefresh_;
    std::function<void(ScheduleAction, const QString&)> onAction_;
    ScheduleFacts facts_;
    StripState state_;
    StripView view_;
    bool rendered_ = false;
    bool shownExpanded_ = true;
    bool shownPast_ = false;
    bool refreshing_ = false;
    Tappable* toggle_;
    ThemedLabel* chevron_;
    ThemedLabel* service_;
    Pill* totals_;
    IconButton* refresh_;
    Spinner* spinner_;
    Tappable* showPast_;
    SlotScroller* scroller_;
    QWidget* cardsBody_;
    QHBoxLayout* cardsRow_;
    std::vector<qint64> order_;
    std::map<qint64, SlotCard*> cards_;
};

}  // namespace vorn
