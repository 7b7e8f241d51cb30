/*
 * Builds the children part of the walk-in form: a block that owns a column of cards and reads them
 * back as entries in display order. A card never removes itself; it emits removeRequested with its
 * own pointer, and the block decides. Every addition or removal renumbers the cards, because
 * heading, accessible names and the remove button all depend on the position, and then emits
 * cardsChanged().
 */
#include "screens/walkin/walk_in_children.h"

#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

// age_ and wishlist_ stay null when not asked for, so every later use of them has to check first.
ChildCard::ChildCard(bool withAge, bool withWishlist, QWidget* parent)
    : QWidget(parent),
      heading_(new ThemedLabel({}, TextRole::heading, fonts::sized(15, QFont::DemiBold))),
      remove_(new IconButton(icons::close, tr("Remove child"))),
      name_(new TextField(tr("Name")))
{
    // A card keeps its height: a short window scrolls the sheet instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(heading_, 1);
    top->addWidget(remove_);
    remove_->setTint(systemColor(SystemColor::red));
    column->addLayout(top);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(name_, 3);
    if (withAge) {
        age_ = new TextField(tr("Age"));
        nameRow->addWidget(age_, 1);
    }
    column->addLayout(nameRow);
    if (withWishlist) {
        wishlist_ = new TextField(tr("Wish List"));
        column->addWidget(wishlist_);
    }
    connect(remove_, &QAbstractButton::clicked, this, [this] { Q_EMIT removeRequested(this); });
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] {
        // The tint is a stored colour and must be set again for the new palette; update() repaints
        // the outline, which reads the palette while painting.
        remove_->setTint(systemColor(SystemColor::red));
        update();
    });
}

// Index 0 is the first child, whose remove button is hidden. The heading goes into the accessible
// names so that equal inputs on different cards can be told apart.
void ChildCard::setIndex(int index)
{
    const QString heading = childHeading(index);
    heading_->setText(heading);
    remove_->setVisible(index > 0);
    remove_->setAccessibleName(tr("Remove %1").arg(heading));
    name_->setAccessibleName(heading + tr(" Name"));
    if (age_) {
        age_->setAccessibleName(heading + tr(" Age"));
    }
    if (wishlist_) {
        wishlist_->setAccessibleName(heading + tr(" Wish List"));
    }
}

ChildEntry ChildCard::entry() const
{
    return {name_->text(), age_ ? age_->text() : QString(),
            wishlist_ ? wishlist_->text() : QString()};
}

void ChildCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only an outline: the inputs keep the contrast they have on the sheet.
    p.setPen(QPen(palette.separator, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on whole pixels: at a width of 100 the edges
    // lie at 0.5 and 99.5, so the line is not cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

ChildrenBlock::ChildrenBlock(QString label, bool withAge, bool withWishlist, bool allowMultiple,
                             QWidget* parent)
    : QWidget(parent),
      withAge_(withAge),
      withWishlist_(withWishlist),
      cardsColumn_(new QVBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ThemedLabel(label.toUpper(), TextRole::secondary,
                                      fonts::sized(12, QFont::DemiBold)));
    cardsColumn_->setSpacing(8);
    column->addLayout(cardsColumn_);
    if (allowMultiple) {
        add_ = new Button(tr("+ Add Child"), Button::Kind::tinted);
        add_->setSize(Button::Size::small);
        column->addWidget(add_, 0, Qt::AlignLeft);
        connect(add_, &QAbstractButton::clicked, this, &ChildrenBlock::addChild);
    }
    // This first card is made before anyone can connect to cardsChanged(), so the owner has to
    // include it in the tab order itself.
    addChild();
}

QList<ChildEntry> ChildrenBlock::entries() const
{
    QList<ChildEntry> all;
    for (const ChildCard* c : cards_) {
        all.append(c->entry());
    }
    return all;
}

void ChildrenBlock::addChild()
{
    auto* card = new ChildCard(withAge_, withWishlist_);
    connect(card, &ChildCard::removeRequested, this, &ChildrenBlock::removeChild);
    cards_.append(card);
    cardsColumn_->addWidget(card);
    renumber();
    Q_EMIT cardsChanged();
    // The card made by the constructor does not take the focus; later ones do, so typing can start
    // at once.
    if (cards_.size() > 1) {
        card->nameInput()->setFocus(Qt::OtherFocusReason);
    }
}

void ChildrenBlock::removeChild(ChildCard* card)
{
    const qsizetype index = cards_.indexOf(card);
    // Refuses the first card (0), which keeps at least one in the block, and a card that is not or
    // no longer in the list (-1).
    if (index <= 0) {
        return;
    }
    cards_.removeAt(index);
    card->hide();
    // The request comes from the card's own click signal, so deleting it immediately would destroy
    // the sender while it is still emitting.
    card->deleteLater();
    renumber();
    Q_EMIT cardsChanged();
    // The index is at least 1 here, so a card before it exists. Removing the card at index 2 moves
    // the focus to the one at 1.
    cards_.at(index - 1)->nameInput()->setFocus(Qt::OtherFocusReason);
}

// Closes the gap after a removal: with index 1 of three gone, the card at 2 becomes 1.
void ChildrenBlock::renumber()
{
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        cards_.at(i)->setIndex(int(i));
    }
}

}  // namespace vorn
