#include "kit/switch_row.h"

#include "kit/toggle_switch.h"

namespace vorn {

SwitchRow::SwitchRow(const QString& title, QWidget* parent)
    : ListRow(title, parent), toggle_(new ToggleSwitch)
{
    // One stop for Tab: the row carries the focus and flips its switch.
    toggle_->setFocusPolicy(Qt::NoFocus);
    toggle_->setAccessibleName(title);
    setTrailingWidget(toggle_);
    connect(this, &QAbstractButton::clicked, toggle_, &QAbstractButton::click);
    connect(toggle_, &QAbstractButton::clicked, this, &SwitchRow::switched);
    // The row, which has the focus, tells assistive technology whether it is on.
    setCheckable(true);
    connect(toggle_, &QAbstractButton::toggled, this, &QAbstractButton::setChecked);
}

void SwitchRow::setOn(bool on)
{
    toggle_->setChecked(on);
}

bool SwitchRow::isOn() const
{
    return toggle_->isChecked();
}

}  // namespace vorn
