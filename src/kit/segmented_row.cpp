/*
 * Names the selector after the row's title, because the title is drawn by the row and not the
 * selector.
 */
#include "kit/segmented_row.h"

#include "kit/segmented_control.h"

namespace vorn {

SegmentedRow::SegmentedRow(const QString& title, const QStringList& segments, QWidget* parent)
    : ListRow(title, parent), control_(new SegmentedControl(segments))
{
    setInteractive(false);
    control_->setAccessibleName(title);
    setTrailingWidget(control_);
}

}  // namespace vorn
