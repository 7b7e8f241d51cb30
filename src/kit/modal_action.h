#pragma once

#include <QList>
#include <QString>

namespace vorn {

enum class ActionStyle {
    normal,       // accent text
    destructive,  // red text ("Cancel It", "Clear All")
    cancel,       // accent semibold text; in an action sheet it stands apart at the bottom
};

// One choice of a dialog or action sheet. The awaited result is the index of the
// chosen action in the list given; a dismissal (Escape, tap outside, the
// "Cancel" an action sheet adds itself) gives nothing.
struct ModalAction {
    QString label;
    ActionStyle style = ActionStyle::normal;
    bool isDefault = false;  // semibold; Return chooses it
};

}  // namespace vorn
