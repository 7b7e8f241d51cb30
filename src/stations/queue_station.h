#pragma once

#include "kit/keyed_list.h"
#include "kit/themed_label.h"
#include "stations/queue_station_model.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace vorn {

class AppState;
class EmptyState;
class Pill;
class QueueCard;
class RenderScheduler;
class ScrollView;
class StationSearch;
class ThemedLabel;

// The station's word that a move did not go through: nothing was changed, and why.
// Hidden while there is nothing to say; a new message is announced.
class MoveNotice : public QWidget {
    Q_OBJECT
public:
    explicit MoveNotice(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    QString text() const { return text_->text(); }

private:
    ThemedLabel* text_;
};

// What the elf, camera, preview and checkout stations share: a title with the
// queue's length in a pill, the station search (not for the elf), and the queue
// as cards (or an empty state). Each card's button makes the station's move;
// tapping a card opens the customer's detail page with the station's actions.
// It follows AppState: a poll that changed nothing touches no widget, and a
// changed customer updates only that card.
class QueueStation : public QWidget {
    Q_OBJECT
public:
    QueueStation(QueueStationKind kind, AppState& state, QWidget* parent = nullptr);

    QueueStationKind kind() const { return kind_; }

    // For tests and the gallery: what is shown, after any pending render.
    void renderNow();
    Pill* countPill() const { return countPill_; }
    ThemedLabel* title() const { return title_; }
    EmptyState* emptyState() const { return empty_; }
    QueueCard* cardFor(qint64 id) const;
    int cardCount() const { return list_->count(); }
    const KeyedList<qint64>* cardList() const { return list_; }
    MoveNotice* moveNotice() const { return notice_; }
    // The camera's, preview's and checkout's; null for the elf.
    StationSearch* search() const { return search_; }

protected:
    AppState& state() const { return state_; }
    // Where the camera adds its strip (top of the column), its walk-in button
    // (right end of the title row) and its side panel (right of the column).
    QVBoxLayout* column() const { return column_; }
    QHBoxLayout* titleRow() const { return titleRow_; }
    QHBoxLayout* row() const { return row_; }
    RenderScheduler* renderer() const { return renderer_; }

    // Opens the detail page with this station's actions for the customer.
    void showDetail(const Registration& registration);
    // A card's button or a detail page's action.
    void act(const CardAction& action, const Registration& registration);
    // The camera asks "Confirm Customer" first; the others never get this move.
    virtual void confirmStart(const Registration& registration);
    // What a station adds to each render.
    virtual void renderMore() {}
    virtual QString emptyMessage() const { return {}; }

private:
    void render();

    QueueStationKind kind_;
    QueueStationLook look_;
    CardAction waitingAction_;
    CardAction startedAction_;
    AppState& state_;
    QHBoxLayout* row_;
    QVBoxLayout* column_;
    QWidget* header_;
    QHBoxLayout* titleRow_;
    ThemedLabel* title_;
    Pill* countPill_;
    StationSearch* search_ = nullptr;
    ScrollView* scroll_;
    KeyedList<qint64>* list_;
    EmptyState* empty_;
    MoveNotice* notice_;
    QString shownMessage_;
    QList<qsizetype> order_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
