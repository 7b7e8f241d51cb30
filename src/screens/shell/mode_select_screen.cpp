/*
 * Builds the mode choice once, in the constructor: a scroll area holding a centred column with the
 * display image, the question and two ModeCards. The scroll area is kept transparent so that the
 * brand backdrop painted by paintEvent() shows through. A tap on a card only asks AppState to set
 * the mode; this screen neither closes itself nor opens the next one.
 */
#include "screens/shell/mode_select_screen.h"

#include "screens/shell/brand_backdrop.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

ModeSelectScreen::ModeSelectScreen(AppState& state, QWidget* parent) : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Both the style sheet and the viewport's fill must let the parent through; an opaque one
    // would cover the backdrop.
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget;
    // Wider space is split evenly at both sides: at 1000 px the margins leave 952, so the column
    // takes 460 with 246 left and right of it.
    column->setMaximumWidth(460);
    centre->addWidget(column);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Pairs with the stretch at the end to centre the column vertically; both shrink to nothing
    // when the content is taller than the view.
    layout->addStretch(1);

    auto* image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    // Without an image the label stays empty and reserves no 110 px.
    if (const QPixmap display = displayImageAtHeight(110, devicePixelRatioF()); !display.isNull()) {
        image->setPixmap(display);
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

    // With the state as context the connection ends when either the card or the state is
    // destroyed, so the lambda's reference cannot dangle.
    connect(standalone_, &QAbstractButton::clicked, &state,
            [&state] { detach(state.setAppMode(AppMode::standalone), "choosing the mode"); });
    connect(coordinated_, &QAbstractButton::clicked, &state,
            [&state] { detach(state.setAppMode(AppMode::coordinated), "choosing the mode"); });
}

void ModeSelectScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintBrandBackdrop(p, rect());
}

}  // namespace vorn
