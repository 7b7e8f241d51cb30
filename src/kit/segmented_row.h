#pragma once

#include "kit/list_row.h"

namespace vorn {

class SegmentedControl;

// A list row with a segmented selector at the right ("Default" / "On" / "Off").
// The selector takes the focus; the row itself is only a label.
class SegmentedRow : public ListRow {
    Q_OBJECT
public:
    SegmentedRow(const QString& title, const QStringList& segments, QWidget* parent = nullptr);

    SegmentedControl* control() const { return control_; }

private:
    SegmentedControl* control_;
};

}  // namespace vorn
