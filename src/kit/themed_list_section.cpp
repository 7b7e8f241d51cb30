/*
 * Stacks a header, a panel of rows and a footer without gaps, and passes row calls on to the
 * panel. The panel's list is the only record of the rows, so counts and lookups read it afresh.
 */
#include "kit/themed_list_section.h"

#include "kit/kit_style.h"
#include "kit/list_panel.h"
#include "kit/section_header.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

ThemedListSection::ThemedListSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent),
      layout_(new QVBoxLayout(this)),
      header_(new SectionHeader(header)),
      panel_(new ListPanel),
      footer_(new ThemedLabel(footer, TextRole::secondary, fonts::sized(13)))
{
    footer_->setWordWrap(true);
    footer_->setContentsMargins(kit::rowInset, 6, kit::rowInset, 0);
    layout_->setSpacing(0);
    layout_->addWidget(header_);
    layout_->addWidget(panel_);
    layout_->addWidget(footer_);
    // Called once the layout has given both widgets a parent: making a parentless widget visible
    // would open it as a window.
    setHeader(header);
    setFooter(footer);
}

void ThemedListSection::setHeader(const QString& header)
{
    header_->setTitle(header);
    header_->setVisible(!header.isEmpty());
    updateMargins();
}

void ThemedListSection::setFooter(const QString& footer)
{
    footer_->setText(footer);
    footer_->setVisible(!footer.isEmpty());
}

void ThemedListSection::updateMargins()
{
    // isHidden reads the header's own state; isVisible would also be false while the section
    // itself is not on screen.
    layout_->setContentsMargins(20, header_->isHidden() ? 20 : 0, 20, 10);
}

void ThemedListSection::addRow(QWidget* row)
{
    panel_->insertRow(rowCount(), row);
}

void ThemedListSection::insertRow(int index, QWidget* row)
{
    panel_->insertRow(index, row);
}

void ThemedListSection::removeRow(QWidget* row)
{
    panel_->removeRow(row);
    // The row is gone when this returns, so callers must drop their pointer to it.
    delete row;
}

void ThemedListSection::clear()
{
    // A copy, since removeRow changes the panel's list during the loop.
    const QList<QWidget*> rows = panel_->rows();
    for (QWidget* row : rows) {
        removeRow(row);
    }
}

int ThemedListSection::rowCount() const
{
    return static_cast<int>(panel_->rows().size());
}

QWidget* ThemedListSection::row(int index) const
{
    return panel_->rows().value(index);
}

}  // namespace vorn
