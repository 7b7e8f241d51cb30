/*
 * Sets up a scroll area that lets the background behind it show through and ties its scroll bar to
 * the palette. The constructor styles the bar once and then again on each AppPalette::changed,
 * since the style sheet holds a fixed colour.
 */
#include "kit/scroll_view.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QScrollBar>

namespace vorn {

ScrollView::ScrollView(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the horizontal bar can stay off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    if (content) {
        setContent(content);
    }
    restyle();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &ScrollView::restyle);
}

// Needs a real widget, which is why the constructor checks for null first. QScrollArea takes
// ownership and deletes the content it held before.
void ScrollView::setContent(QWidget* content)
{
    // setWidget turns the content's background filling on, hiding what the
    // screen paints behind it.
    setWidget(content);
    content->setAutoFillBackground(false);
}

void ScrollView::restyle()
{
    // A slim rounded thumb without arrows, in the colours of the palette.
    const QColor thumb = kit::withOpacity(AppPalette::current().textSecondary, 0.45);
    // HexArgb keeps the thumb's alpha in the text; the default name() would drop it.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 32px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: transparent; }")
            .arg(thumb.name(QColor::HexArgb)));
}

}  // namespace vorn
