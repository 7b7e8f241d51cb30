/*
 * Draws the rows a guest's package and add-ons are picked from. PackageCard and AddonRow build
 * their labels once from a catalog entry and share paintCard for panel and outline, while
 * CatalogThumb shows a picture handed to it later. Neither row decides anything: the owner marks a
 * card through setSelectedCard, and answers an add-on's changeRequested by calling setQuantity.
 * Colours painted by hand are read at paint time, so the rows repaint when the palette changes.
 */
#include "screens/walkin/package_card.h"

#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/themed_label.h"
#include "models/money.h"
#include "screens/walkin/package_select_model.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The featured badge: the label on yellow at a quarter's strength.
class FeaturedBadge : public QWidget {
public:
    explicit FeaturedBadge(QString text) : text_(std::move(text))
    {
        setFont(fonts::sized(11, QFont::Bold));
        setAccessibleName(text_);
        // Fixed in both directions, so the layout does not stretch the yellow beyond the text.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Leaves 7 pixels on the left and right and 3 above and below: a text 60 wide and 14 high
        // gives a badge of 74 x 20.
        return {fontMetrics().horizontalAdvance(text_) + 14, fontMetrics().height() + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::withOpacity(systemColor(SystemColor::yellow), 0.25));
        p.drawRoundedRect(rect(), 6, 6);
        p.setPen(AppPalette::current().text);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

ThemedLabel* wrapped(const QString& text, TextRole role, const QFont& font)
{
    auto* label = new ThemedLabel(text, role, font);
    label->setWordWrap(true);
    return label;
}

void paintCard(QWidget* w, bool selected)
{
    const Palette& palette = AppPalette::current();
    // This painter ends with the function. Callers must not have their own painter open on the
    // same widget, as a widget takes one at a time.
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    const double width = selected ? 2 : 1;
    p.setPen(QPen(selected ? palette.accent : palette.separator, width));
    p.setBrush(palette.panel);
    // A pen is centred on its path, so the outline moves in by half its width: 1 for the selected
    // card's 2-pixel line, 0.5 otherwise. Without this the outer half would be cut off at the
    // widget's edge.
    const double inset = width / 2;
    p.drawRoundedRect(QRectF(w->rect()).adjusted(inset, inset, -inset, -inset), 14, 14);
}

}  // namespace

CatalogThumb::CatalogThumb(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void CatalogThumb::setImage(QImage image)
{
    image_ = std::move(image);
    update();
}

void CatalogThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    // The clip rounds the corners of both the background and the picture, and cuts off what the
    // picture has beyond the square.
    p.setClipPath(clip);
    // Without an image this plain square is what shows, so the row keeps its shape until setImage
    // is called.
    p.fillRect(rect(), AppPalette::current().bg);
    if (image_.isNull()) {
        return;
    }
    // Cropped to fill: the middle of the picture at the square's aspect.
    const QSizeF scaled = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // In a square of side 64 a 200 x 100 picture scales to 128 x 64 and starts at x = (64 - 128) /
    // 2 = -32, so 32 pixels are lost on the left and on the right.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    p.drawImage(target, image_);
}

PackageCard::PackageCard(const CatalogPackage& package, QWidget* parent)
    : Tappable(parent), package_(package), check_(new ThemedLabel({}, TextRole::accent))
{
    setFocusPolicy(Qt::StrongFocus);
    // The button's own checked state is not used. A click does not mark the card; the owner does
    // that through setSelectedCard.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    // An entry without a picture address gets no empty square, and its text starts at the left
    // margin.
    if (package.imageUrl) {
        thumb_ = new CatalogThumb(64);
        row->addWidget(thumb_, 0, Qt::AlignTop);
    }
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    if (const auto label = featuredBadge(package)) {
        badge_ = new FeaturedBadge(*label);
        middle->addWidget(badge_, 0, Qt::AlignLeft);
    }
    middle->addWidget(wrapped(package.name, TextRole::text, fonts::sized(17, QFont::DemiBold)));
    if (package.description && !package.description->isEmpty()) {
        middle->addWidget(wrapped(*package.description, TextRole::secondary, fonts::sized(14)));
    }
    if (package.inclusions && !package.inclusions->isEmpty()) {
        middle->addWidget(wrapped(*package.inclusions, TextRole::secondary, fonts::sized(12)));
    }
    // Holds the texts at the top when the price column is the taller one.
    middle->addStretch(1);
    row->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    auto* price = new ThemedLabel(formatMoney(package.basePrice), TextRole::text,
                                  fonts::sized(17, QFont::Bold));
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
    if (const auto compare = compareAtText(package)) {
        QFont struck = fonts::sized(13);
        struck.setStrikeOut(true);
        compareAt_ = new ThemedLabel(*compare, TextRole::secondary, struck);
        compareAt_->setAlignment(Qt::AlignRight);
        right->addWidget(compareAt_);
    }
    check_->setFont(fonts::icon(26));
    // The mark's text is set once and stays; from here on selection changes just its opacity.
    check_->setText(QString(QChar(icons::checkCircle)));
    check_->setAlignment(Qt::AlignRight);
    right->addWidget(check_);
    right->addStretch(1);
    row->addLayout(right);

    // Name and price together let a screen reader announce the card as one item.
    QString name = package.name + QStringLiteral(", ") + formatMoney(package.basePrice);
    setAccessibleName(name);
    // Gives the mark, the description and the outline a common starting state; it needs check_ to
    // be set up already.
    setSelectedCard(false);
    connect(&AppPalette::instance(), &AppPalette::changed, this, qOverload<>(&QWidget::update));
}

void PackageCard::setSelectedCard(bool selected)
{
    selected_ = selected;
    // The mark keeps its room, so selecting does not shift the card's text.
    check_->setOpacity(selected ? 1.0 : 0.0);
    // Opacity and outline are visible cues alone, so the selection is also put into words for
    // screen readers.
    setAccessibleDescription(selected ? tr("Selected") : QString());
    update();
}

void PackageCard::paintEvent(QPaintEvent*)
{
    // Painted before the local painter is opened, and first, because the overlay and the focus
    // ring go on top.
    paintCard(this, selected_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown() || isHovered()) {
        p.setPen(Qt::NoPen);
        // Pressed wins over hovered, as both usually hold during a click.
        p.setBrush(isDown() ? kit::pressedOverlay() : kit::hoverOverlay());
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), 14);
    }
}

// The buttons just ask for a change. With 2 shown, "More" emits the add-on's id and 1, and the
// count stays at 2 until the owner calls setQuantity(3). Limits are thus up to the owner.
AddonRow::AddonRow(const CatalogAddon& addon, QWidget* parent)
    : QWidget(parent),
      addon_(addon),
      fewer_(new IconButton(icons::remove, tr("Fewer %1").arg(addon.name))),
      count_(new ThemedLabel(QStringLiteral("0"), TextRole::text, fonts::sized(17, QFont::DemiBold))),
      more_(new IconButton(icons::add, tr("More %1").arg(addon.name)))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(12);
    if (addon.imageUrl) {
        thumb_ = new CatalogThumb(44);
        row->addWidget(thumb_);
    }
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(wrapped(addon.name, TextRole::text, fonts::sized(16)));
    text->addWidget(new ThemedLabel(formatMoney(addon.price), TextRole::secondary, fonts::sized(14)));
    row->addLayout(text, 1);
    count_->setAlignment(Qt::AlignCenter);
    // The minimum width keeps the two buttons in place while the number goes from one digit to
    // two.
    count_->setMinimumWidth(32);
    row->addWidget(fewer_);
    row->addWidget(count_);
    row->addWidget(more_);
    connect(fewer_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT changeRequested(addon_.id, -1); });
    connect(more_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT changeRequested(addon_.id, 1); });
    // Brings "Fewer" into its disabled state from the start, which the constructor's "0" alone
    // would not do.
    setQuantity(0);
    connect(&AppPalette::instance(), &AppPalette::changed, this, qOverload<>(&QWidget::update));
}

void AddonRow::setQuantity(qint64 quantity)
{
    quantity_ = quantity;
    count_->setText(QString::number(quantity));
    // A bare number says little when read aloud, so the add-on's name goes with it, as in "Frame:
    // 2".
    count_->setAccessibleName(tr("%1: %2").arg(addon_.name).arg(quantity));
    // At 0 the button is off, so the row does not ask for a negative quantity.
    fewer_->setEnabled(quantity > 0);
}

void AddonRow::paintEvent(QPaintEvent*)
{
    // The row keeps the unselected outline at any quantity; the number alone tells what was
    // chosen.
    paintCard(this, false);
}

}  // namespace vorn
