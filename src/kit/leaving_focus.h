#pragma once

#include <vector>

class QWidget;

namespace vorn {

// Call before hiding rows that leave `list`. A focused widget that is hidden
// hands the focus down the tab chain, here through the other rows that leave,
// and a scroll area scrolls after each of them: a keyboard user would be carried
// along the list, in whatever order the rows happen to be hidden. When the focus
// is inside a leaving row, this moves it at once, without scrolling, to the row
// that stays nearest below it in `rows` (top to bottom, as shown until now), or
// above, or else to what follows the list.
void moveFocusOffLeavingRows(QWidget* list, const std::vector<QWidget*>& rows,
                             const std::vector<QWidget*>& leaving);

}  // namespace vorn
