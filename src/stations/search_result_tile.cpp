/*
 * Paints a rounded panel with a title and an optional second line, and holds one real button at
 * its right edge that runs a stored action. setContent() replaces texts and action together, so an
 * owner can reuse a tile for new data. resizeEvent() places the button, and paintEvent() reads its
 * position to find how much room the texts have before they are shortened.
 */
#include "stations/search_result_tile.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

constexpr int kPadding = 12;
constexpr double kRadius = 10;

QFont titleFont()
{
    return fonts::sized(15, QFont::DemiBold);
}

QFont lineFont()
{
    return fonts::sized(12);
}

}  // namespace

SearchResultTile::SearchResultTile(const QString& actionLabel, Tint actionTint,
                                   std::function<void()> onAction, QWidget* parent)
    : QWidget(parent),
      actionTint_(actionTint),
      onAction_(std::move(onAction)),
      button_(new Button(actionLabel))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button_->setParent(this);
    button_->setSize(Button::Size::small);
    button_->setTint(tintColor(actionTint_));
    // System colours differ between light and dark.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { button_->setTint(tintColor(actionTint_)); });
    // No layout manages the button, so it gets its size here; placeButton() only moves it.
    button_->resize(button_->sizeHint());
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Copied first: the action may clear the search and so remove this tile.
        const std::function<void()> run = onAction_;
        if (run) {
            run();
        }
    });
    kit::followPalette(this);
}

bool SearchResultTile::setContent(const QString& title, const QString& line,
                                  std::function<void()> onAction)
{
    // Replaced even when the texts are the same and the answer is false, so that the button acts
    // on the newest data.
    onAction_ = std::move(onAction);
    if (title == title_ && line == line_) {
        return false;
    }
    title_ = title;
    line_ = line;
    setAccessibleName(title_);
    setAccessibleDescription(line_);
    button_->setAccessibleDescription(title_);
    update();
    return true;
}

QSize SearchResultTile::sizeHint() const
{
    return {400, tileHeight};
}

QSize SearchResultTile::minimumSizeHint() const
{
    return {200, tileHeight};
}

void SearchResultTile::resizeEvent(QResizeEvent* event)
{
    placeButton();
    QWidget::resizeEvent(event);
}

void SearchResultTile::placeButton()
{
    // In a tile 400 wide, a button 80 wide sits at 400 - 12 - 80 = 308.
    button_->move(width() - kPadding - button_->width(), (tileHeight - button_->height()) / 2);
}

void SearchResultTile::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, palette.panel);

    const int left = kPadding + 2;
    // With the button at 308 the texts get 308 - 12 - 14 = 282; a tile that is too narrow gives 0,
    // not a negative width.
    const int available = std::max(0, button_->x() - kPadding - left);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics lineMetrics(lineFont());
    const bool hasLine = !line_.isEmpty();
    // The lines are centred as one block: heights of 18 and 14 make 18 + 2 + 14 = 34, which starts
    // at 11 in a tile 56 high.
    const int block = titleMetrics.height() + (hasLine ? 2 + lineMetrics.height() : 0);
    const int top = (height() - block) / 2;

    p.setFont(titleFont());
    p.setPen(palette.text);
    p.drawText(QRect(left, top, available, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(title_, Qt::ElideRight, available));
    if (hasLine) {
        p.setFont(lineFont());
        p.setPen(palette.textSecondary);
        p.drawText(QRect(left, top + titleMetrics.height() + 2, available, lineMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   lineMetrics.elidedText(line_, Qt::ElideRight, available));
    }
}

}  // namespace vorn
