/*
 * Builds an outer row that holds one width-capped column, then appends parts to that column, so
 * the order of the add calls is the order on screen.
 */
#include "kit/sheet_body.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn {

SheetBody::SheetBody(QWidget* parent) : QWidget(parent)
{
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(20, 4, 20, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(maxWidth);
    column_ = new QVBoxLayout(column);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    // Adding the column to this widget's layout gives it its parent.
    centre->addWidget(column);
}

void SheetBody::addPart(QWidget* part, Qt::Alignment alignment)
{
    column_->addWidget(part, 0, alignment);
}

void SheetBody::addPart(QLayout* part)
{
    column_->addLayout(part);
}

void SheetBody::addSpacing(int pixels)
{
    column_->addSpacing(pixels);
}

}  // namespace vorn
