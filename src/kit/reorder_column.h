#pragma once

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace vorn {

class DragImage;
class DropLine;

// A vertical column of rows that staff reorder by hand. A long press (mouse or
// touch) picks a row up; it follows the pointer up and down while its place shows
// it faded, and the row under the pointer shows a line along its top edge, where
// the dragged row will land. Releasing over another row emits
// `moveRequested(from, onto)`; releasing anywhere else, or Escape, puts it back.
// The column moves nothing itself: the owner reorders (see `reorderIds`) and
// hands the rows back in their new order.
//
// From the keyboard, with focus inside a row, Alt+Up and Alt+Down ask to move
// that row one place up or down under the same rule: `onto` is the row above
// for up, and the row after the next for down (`count()` for a move to the end).
class ReorderColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;

    explicit ReorderColumn(QWidget* parent = nullptr);
    ~ReorderColumn() override;

    // Takes the rows, in order (old rows that come back keep their state and
    // focus), and hands back every old row not among them, hidden and out of the
    // column's layout: the owner keeps it for later or deletes it (with
    // deleteLater, as its own click may have brought the new rows). A drag in
    // progress ends without a move, so owners that refresh often can wait for
    // `isDragging()` to turn false.
    [[nodiscard]] std::vector<QWidget*> setRows(std::vector<QWidget*> rows);
    int count() const { return static_cast<int>(rows_.size()); }
    QWidget* row(int index) const;

    bool isDragging() const { return dragRow_ >= 0; }
    // The row the line is shown on, or -1.
    int dropTarget() const { return target_; }

    // How long a press must be held to pick a row up (tests shorten it).
    void setLongPressDelay(int ms);

Q_SIGNALS:
    void moveRequested(int from, int onto);
    void draggingChanged(bool dragging);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int rowIndexOf(const QWidget* widget) const;
    int rowAt(QPoint local) const;
    bool pressEvent(QWidget* widget, QEvent* event);
    bool keyEvent(QWidget* widget, QKeyEvent* event);
    void beginDrag();
    void follow(QPoint globalPos);
    void finishDrag(QPoint globalPos);
    void endDrag();
    void cancelPress();

    QVBoxLayout* layout_;
    std::vector<QWidget*> rows_;
    DropLine* line_;
    QPointer<DragImage> image_;
    QTimer longPress_;

    int pressRow_ = -1;
    QPoint pressAt_;
    QPoint lastAt_;
    QPointer<QWidget> pressed_;

    int dragRow_ = -1;
    int target_ = -1;
    int grabOffset_ = 0;  // from the row's top to the pointer
};

// The ids in their new order after the row at `from` was dropped on the row at
// `onto`: it lands directly above that row (at the end past the last).
std::vector<int> reorderIds(std::vector<int> ids, int from, int onto);

}  // namespace vorn
