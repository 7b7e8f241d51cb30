#pragma once

#include "kit/keyed_list.h"
#include "screens/standalone/entry_card.h"
#include "screens/standalone/standalone_screen_model.h"

#include <QWidget>

namespace vorn {

class Button;
class EmptyState;
class Pill;
class ThemedLabel;

// The title line of a lane: a dot in the lane's colour, the title, the count
// and, for a resolved lane with guests, "Clear All".
class LaneHeader : public QWidget {
    Q_OBJECT
public:
    explicit LaneHeader(QWidget* parent = nullptr);

    void setLane(const Lane& lane);
    Pill* count() const { return count_; }
    Button* clearAll() const { return clearAll_; }

Q_SIGNALS:
    void clearAllClicked();

private:
    void applyColors();

    SystemColor color_ = SystemColor::orange;
    QWidget* dot_;
    ThemedLabel* title_;
    Pill* count_;
    Button* clearAll_;
};

// One lane of the walk-in queue: its header, then its cards or, when it has no
// guests, its empty state. On the board a lane is a rounded panel whose cards
// scroll inside it; in the stacked list it is a plain part of one long column.
class LaneColumn : public QWidget {
    Q_OBJECT
public:
    enum class Style { panel, plain };

    explicit LaneColumn(Style style, QWidget* parent = nullptr);

    void setLane(const Lane& lane);
    LaneHeader* header() const { return header_; }
    KeyedList<QString>* cards() const { return cards_; }
    EntryCard* cardFor(const QString& id) const;
    EmptyState* emptyState() const { return empty_; }

Q_SIGNALS:
    void cardClicked(const QString& id);
    void cardAction(const QString& id);
    void clearAllClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    LaneHeader* header_;
    KeyedList<QString>* cards_;
    QWidget* cardsView_;  // the cards, or the scroll view around them on a panel
    EmptyState* empty_;
};

}  // namespace vorn
