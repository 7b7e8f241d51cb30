/*
 * Asks how the device will be used by showing two painted card buttons in a scrollable column over
 * a brand backdrop. A click on a card passes its mode to the AppState; the screen keeps no choice
 * of its own. Each card wraps its description to the width it is given. Measuring and painting
 * share one rectangle calculation and the same fonts, so a change to either side has to go through
 * those helpers to keep the text and the card height in step.
 */
#include "screens/mode_select_screen.h"

#include "screens/brand_backdrop.h"
#include "services/app_state.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Sizes in logical pixels, used for measuring as well as painting. The text column starts 18 + 48
// + 14 = 80 from the left edge.
constexpr int kPadding = 18;
constexpr int kTile = 48;
constexpr int kGap = 14;
constexpr int kChevron = 22;

QFont nameFont()
{
    return fonts::sized(18, QFont::Bold);
}

QFont descriptionFont()
{
    return fonts::sized(14);
}

}  // namespace

ModeCard::ModeCard(char16_t icon, QColor tint, QString name, QString description, QWidget* parent)
    : QAbstractButton(parent),
      icon_(icon),
      tint_(tint),
      name_(std::move(name)),
      description_(std::move(description))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The card paints its words itself and does not set the button's text, so assistive tools get
    // them from here. The parameters were moved from above, so the members are read.
    setAccessibleName(name_);
    setAccessibleDescription(description_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// At a card width of 420 the text gets 420 - 80 - 18 - 22 - 8 = 292 pixels; the floor of 40 keeps
// the wrap width positive in a very narrow card. The height of 10000 is only room to wrap in: the
// bounds that come back give the real height.
QRect ModeCard::descriptionRect(int width) const
{
    const int left = kPadding + kTile + kGap;
    const int textWidth = std::max(40, width - left - kPadding - kChevron - 8);
    const QFontMetrics fm(descriptionFont());
    const QRect bounds = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap,
                                         description_);
    const int top = kPadding + QFontMetrics(nameFont()).height() + 4;
    return QRect(left, top, textWidth, bounds.height());
}

int ModeCard::heightForWidth(int width) const
{
    // The icon tile sets the least height, 48 + 2 * 18 = 84; a longer description makes the card
    // grow.
    return std::max(kTile + 2 * kPadding, descriptionRect(width).bottom() + kPadding);
}

QSize ModeCard::sizeHint() const
{
    // The height belongs to the same width as the hint. A layout that gives another width asks
    // heightForWidth() for the matching height.
    return QSize(420, heightForWidth(420));
}

void ModeCard::enterEvent(QEnterEvent* event)
{
    // paintEvent() picks the fill from this flag, so a change needs a repaint.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ModeCard::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ModeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, because a one-pixel outline is centred on its path and would
    // otherwise be cut at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 16, 16);
    // Pressed is tested before hovered, since a card held down with the mouse is normally both.
    const int fill = isDown() ? 0x24 : hovered_ ? 0x1A : 0x12;
    p.fillPath(path, QColor(255, 255, 255, fill));
    p.setPen(QPen(hasFocus() ? QColor(0x38, 0xBD, 0xF8) : QColor(255, 255, 255, 0x22),
                  hasFocus() ? 2 : 1));
    p.drawPath(path);

    // The tile is centred on the card's height while the name stays at the top: in a card 120 high
    // it starts at (120 - 48) / 2 = 36.
    const QRectF tile(kPadding, (height() - kTile) / 2.0, kTile, kTile);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 12, 12);
    QColor tileFill = tint_;
    tileFill.setAlpha(0x33);
    p.fillPath(tilePath, tileFill);
    p.setPen(tint_);
    p.setFont(fonts::icon(26));
    p.drawText(tile, Qt::AlignCenter, QString(QChar(icon_)));

    // Worked out from the current width just as heightForWidth() does, so the lines break where
    // they were measured.
    const QRect description = descriptionRect(width());
    p.setPen(Qt::white);
    p.setFont(nameFont());
    p.drawText(QRect(description.left(), kPadding, description.width(),
                     QFontMetrics(nameFont()).height()),
               Qt::AlignLeft | Qt::AlignVCenter, name_);
    p.setPen(QColor(255, 255, 255, 0xB3));
    p.setFont(descriptionFont());
    p.drawText(description, Qt::TextWordWrap, description_);

    p.setPen(QColor(255, 255, 255, 0x80));
    p.setFont(fonts::icon(kChevron));
    p.drawText(QRect(width() - kPadding - kChevron, 0, kChevron, height()), Qt::AlignCenter,
               QString(QChar(icons::chevronRight)));
}

ModeSelectScreen::ModeSelectScreen(AppState& state, QWidget* parent) : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, which lets the card descriptions wrap again when
    // the window is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area and its viewport must stay see-through, or they would cover the backdrop
    // that paintEvent() draws.
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(460);
    centre->addWidget(column);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Together with the stretch after the cards this centres the column vertically in a tall
    // window; both give way first when space is short.
    layout->addStretch(1);

    auto* image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    const QPixmap& display = displayImage();
    // Without a picture the label stays empty, and the spacing below it remains.
    if (!display.isNull()) {
        image->setPixmap(display.scaledToHeight(110 * devicePixelRatio(), Qt::SmoothTransformation));
        image->setMinimumHeight(110);
    }
    layout->addWidget(image);
    layout->addSpacing(24);

    auto* title = new QLabel(tr("How will you use this device?"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(fonts::sized(26, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(title);
    layout->addSpacing(8);

    auto* subtitle = new QLabel(tr("You can change this anytime in Settings."));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setFont(fonts::sized(15));
    subtitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.7);"));
    layout->addWidget(subtitle);
    layout->addSpacing(28);

    // Created without a parent: adding the cards to the layout makes them children of the column,
    // which deletes them with itself.
    standalone_ = new ModeCard(
        icons::groups, QColor(0xFB, 0x92, 0x3C), tr("Standalone"),
        tr("Run a simple walk-in queue right on this device \u2014 add guests, start them, and "
           "mark them resolved. Works completely offline. No account or server needed."));
    coordinated_ = new ModeCard(
        icons::wifiTethering, QColor(0x38, 0xBD, 0xF8), tr("Coordinated"),
        tr("Connect to VORN Registration Core and run a multi-station coordinated workflow \u2014 "
           "check-in, camera, preview, and checkout working together across devices."));
    layout->addWidget(standalone_);
    layout->addSpacing(14);
    layout->addWidget(coordinated_);
    layout->addStretch(1);

    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The state is the connection's context object, so the connection ends when it is destroyed
    // and the captured reference is not used afterwards.
    connect(standalone_, &QAbstractButton::clicked, &state,
            [&state] { state.setAppMode(AppMode::standalone); });
    connect(coordinated_, &QAbstractButton::clicked, &state,
            [&state] { state.setAppMode(AppMode::coordinated); });
}

void ModeSelectScreen::paintEvent(QPaintEvent*)
{
    // A parent paints before its children, so the backdrop ends up beneath the scroll area.
    QPainter p(this);
    paintBrandBackdrop(p, rect());
}

}  // namespace vorn
