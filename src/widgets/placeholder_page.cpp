/*
 * Builds a page with a navigation bar on top and one centred text below it. The doneButton choice
 * made in the constructor decides the way back: a "Done" that goes through the page's Navigator,
 * or the bar's own back button.
 */
#include "widgets/placeholder_page.h"

#include "kit/button.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

PlaceholderPage::PlaceholderPage(const QString& title, bool doneButton, const QString& message,
                                 QWidget* parent)
    : QWidget(parent), bar_(new NavigationBar(title))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (doneButton) {
        connect(bar_->addTrailingText(tr("Done")), &QAbstractButton::clicked, this, [this] {
            // The navigator is looked up at the click, because the page may be put into one only
            // after it was built. Without one the click does nothing.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->popTo(this);
            }
        });
    } else {
        bar_->addBackButton();
    }
    layout->addWidget(bar_);
    auto* name = new ThemedLabel(message.isEmpty() ? title : message, TextRole::secondary,
                                 fonts::sized(17));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setContentsMargins(24, 0, 24, 0);
    // The stretch gives the label all the height left under the bar, which puts its centred text
    // in the middle of that space.
    layout->addWidget(name, 1);
}

void PlaceholderPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
