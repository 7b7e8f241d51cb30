/*
 * Lays out the title bar above a scrolling column, which addSection() fills from top to bottom.
 * The column ends in a stretch from the constructor on, and addSection() counts on it being there.
 */
#include "screens/settings/settings_page.h"

#include "kit/navigation_bar.h"
#include "kit/scroll_view.h"

#include <QVBoxLayout>

namespace vorn {

SettingsPage::SettingsPage(const QString& title, QWidget* parent)
    : QWidget(parent), bar_(new NavigationBar(title))
{
    auto* content = new QWidget;
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    // Grouped lists read badly across a whole wide window.
    auto* inner = new QWidget;
    inner->setMaximumWidth(720);
    centre->addWidget(inner);
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 8, 0, 24);
    column_->setSpacing(6);
    column_->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(new ScrollView(content), 1);
}

void SettingsPage::addSection(QWidget* section)
{
    // The stretch is the last item, so count() - 1 is the place just before it: with two sections
    // in, count() is 3 and the new one goes in at index 2.
    column_->insertWidget(column_->count() - 1, section);
}

}  // namespace vorn
