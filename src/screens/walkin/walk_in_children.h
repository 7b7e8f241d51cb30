#pragma once

#include "screens/walkin/walk_in_model.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace vorn {

class Button;
class IconButton;
class TextField;
class ThemedLabel;

// One child's card: heading, name (and age beside it), wish list below.
class ChildCard : public QWidget {
    Q_OBJECT
public:
    ChildCard(bool withAge, bool withWishlist, QWidget* parent = nullptr);

    void setIndex(int index);
    ChildEntry entry() const;

    TextField* nameInput() const { return name_; }
    TextField* ageInput() const { return age_; }
    TextField* wishlistInput() const { return wishlist_; }
    IconButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeRequested(ChildCard* card);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* heading_;
    IconButton* remove_;
    TextField* name_;
    TextField* age_ = nullptr;
    TextField* wishlist_ = nullptr;
};

// The children of the party: one card per child and, when the event allows
// several, "+ Add Child" under them. There is always at least one card.
class ChildrenBlock : public QWidget {
    Q_OBJECT
public:
    ChildrenBlock(QString label, bool withAge, bool withWishlist, bool allowMultiple,
                  QWidget* parent = nullptr);

    QList<ChildEntry> entries() const;
    const QList<ChildCard*>& cards() const { return cards_; }
    Button* addButton() const { return add_; }

    void addChild();
    void removeChild(ChildCard* card);

Q_SIGNALS:
    // Cards came or went: the tab order must follow.
    void cardsChanged();

private:
    void renumber();

    bool withAge_;
    bool withWishlist_;
    QVBoxLayout* cardsColumn_;
    Button* add_ = nullptr;
    QList<ChildCard*> cards_;
};

}  // namespace vorn
