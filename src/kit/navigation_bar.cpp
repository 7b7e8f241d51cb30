/*
 * Paints a bar with a title between two slots of buttons. The title is drawn, not a child widget,
 * while the slots are real widgets that take their size from their contents. A resize of the bar
 * or of a slot leads to placeSlots(), which pins the slots to their edges and repaints, since
 * paintEvent() works out the title's room from the slot widths. In large title mode the title
 * moves to a line of its own below the buttons.
 */
#include "kit/navigation_bar.h"

#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/navigator.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorn {

namespace {
constexpr int kSide = 8;
constexpr int kLargeTitleHeight = 48;
}  // namespace

NavigationBar::NavigationBar(const QString& title, QWidget* parent)
    : QWidget(parent),
      leading_(new QWidget(this)),
      trailing_(new QWidget(this)),
      leadingLayout_(new QHBoxLayout(leading_)),
      trailingLayout_(new QHBoxLayout(trailing_))
{
    for (QHBoxLayout* layout : {leadingLayout_, trailingLayout_}) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Keeps the slot at exactly the size its buttons need, also when one is shown or hidden
        // later.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    // Buttons shown or hidden later resize a slot; the slot stays at its edge.
    trailing_->installEventFilter(this);
    leading_->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    setTitle(title);
    kit::followPalette(this);
}

void NavigationBar::setTitle(const QString& title)
{
    title_ = title;
    // The title is only painted, so assistive technology learns it from this name.
    setAccessibleName(title);
    update();
}

void NavigationBar::setTitleImage(const QPixmap& image, int height)
{
    titleImage_ = image;
    titleImageHeight_ = height;
    update();
}

void NavigationBar::setLargeTitle(bool large)
{
    large_ = large;
    // The extra height goes below the buttons: placeSlots() centres the slots in barHeight, not in
    // the full height.
    setFixedHeight(barHeight + (large ? kLargeTitleHeight : 0));
    update();
}

void NavigationBar::addLeading(QWidget* widget)
{
    leadingLayout_->addWidget(widget);
    // Sizes the slot at once; a resulting resize reaches eventFilter(), which puts the slot in its
    // place.
    leading_->adjustSize();
}

void NavigationBar::addTrailing(QWidget* widget)
{
    // Inserting at the front keeps the first widget added at the outer edge: adding "Save" and
    // then "Share" shows Share, Save.
    trailingLayout_->insertWidget(0, widget);
    trailing_->adjustSize();
}

Button* NavigationBar::makeTextButton(const QString& label)
{
    // Created without a parent; adding it to a slot's layout gives it one.
    return new Button(label, Button::Kind::plain);
}

Button* NavigationBar::addLeadingText(const QString& label)
{
    Button* button = makeTextButton(label);
    addLeading(button);
    return button;
}

Button* NavigationBar::addTrailingText(const QString& label)
{
    Button* button = makeTextButton(label);
    addTrailing(button);
    return button;
}

IconButton* NavigationBar::addLeadingIcon(char16_t icon, const QString& name)
{
    auto* button = new IconButton(icon, name);
    addLeading(button);
    return button;
}

IconButton* NavigationBar::addTrailingIcon(char16_t icon, const QString& name)
{
    auto* button = new IconButton(icon, name);
    addTrailing(button);
    return button;
}

IconButton* NavigationBar::addBackButton()
{
    IconButton* back = addLeadingIcon(icons::chevronLeft, tr("Back"));
    back->setIconSize(30);
    // The navigator is looked up at the click, so the bar can be built before it is placed in one.
    // Outside a navigator the button does nothing.
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    return back;
}

QSize NavigationBar::sizeHint() const
{
    return {400, height()};
}

void NavigationBar::placeSlots()
{
    const int top = (barHeight - kit::minTouch) / 2;
    leading_->move(kSide, top);
    // Depends on the slot's own width, so a wider slot must move left: in a bar 400 wide, a slot
    // of 90 starts at 302.
    trailing_->move(width() - kSide - trailing_->width(), top);
    update();
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event)
{
    // placeSlots() only moves the slots, so it causes no further resize and cannot loop back here.
    if (event->type() == QEvent::Resize) {
        placeSlots();
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    placeSlots();
    QWidget::resizeEvent(event);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.fillRect(rect(), palette.panel);
    p.setPen(QPen(palette.separator, 1));
    p.drawLine(0, height() - 1, width(), height() - 1);

    p.setPen(palette.heading);
    // This line lies below the slots, so it needs no room kept for them. The title image is not
    // drawn in this mode.
    if (large_) {
        const QFont font = fonts::largeTitle();
        p.setFont(font);
        const QRect line(kit::rowInset + 4, barHeight - 4, width() - 2 * (kit::rowInset + 4),
                         kLargeTitleHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(title_, Qt::ElideRight, line.width()));
        return;
    }
    // Centred on the bar, kept clear of the wider of the two slots.
    const int slot = std::max(leading_->width(), trailing_->width()) + kSide + 8;
    // The same margin on both sides keeps the title centred on the bar. With slots of 90 and 44 in
    // a bar of 400, the margin is 90 + 8 + 8 = 106 and the title gets 188; a bar too narrow gives
    // 0, not a negative width.
    const QRect titleRect(slot, 0, std::max(0, width() - 2 * slot), barHeight);
    const QFont font = fonts::navigationTitle();
    p.setFont(font);
    if (titleImage_.isNull()) {
        p.drawText(titleRect, Qt::AlignCenter,
                   QFontMetrics(font).elidedText(title_, Qt::ElideRight, titleRect.width()));
        return;
    }
    // The image and the title are centred together; the title gives way first.
    constexpr int gap = 8;
    // Logical pixels, so a high-density image is not drawn too large.
    const QSizeF source = titleImage_.deviceIndependentSize();
    const int imageHeight = std::min(titleImageHeight_, barHeight - 8);
    // The width follows the image's proportions: 200 by 50 drawn 20 high is 80 wide. An image
    // without height gets 0, which also avoids a division by zero.
    const int imageWidth = std::min(
        titleRect.width(),
        source.height() > 0 ? qRound(source.width() * imageHeight / source.height()) : 0);
    const QFontMetrics fm(font);
    const QString title =
        fm.elidedText(title_, Qt::ElideRight, std::max(0, titleRect.width() - imageWidth - gap));
    // An empty title takes neither width nor gap, so the image is then centred alone.
    const int textWidth = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const int total = imageWidth + (textWidth > 0 ? gap + textWidth : 0);
    // With a title area starting at 106 and 188 wide, an image of 40 and text of 60 make 108 with
    // the gap, so the pair starts at 146.
    const int left = titleRect.left() + (titleRect.width() - total) / 2;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(left, (barHeight - imageHeight) / 2, imageWidth, imageHeight), titleImage_);
    if (textWidth > 0) {
        p.drawText(QRect(left + imageWidth + gap, 0, textWidth + 1, barHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
    }
}

}  // namespace vorn
