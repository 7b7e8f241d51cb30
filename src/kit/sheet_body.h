#pragma once

#include <QWidget>

class QLayout;
class QVBoxLayout;

namespace vorn {

// The common body of a bottom sheet's content: its parts stacked top to bottom
// in a column at most 520 wide, centred in the sheet. The sheet around it
// (BottomSheet) gives the grabber, the background, the rounded top corners and
// the scrolling.
class SheetBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 520;

    explicit SheetBody(QWidget* parent = nullptr);

    // Parts stretch to the column's width unless given an alignment.
    void addPart(QWidget* part, Qt::Alignment alignment = {});
    void addPart(QLayout* part);
    void addSpacing(int pixels);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};

}  // namespace vorn
