#pragma once

#include <QMargins>
#include <QWidget>

#include <vector>

namespace vorn {

// Stacks rows top to bottom at the full width, without a layout: each row is
// placed with setGeometry, heights are measured once per width and kept, and a
// change only moves the rows at and after it. Rows that say their size changed
// (updateGeometry) are measured again. The base of KeyedList.
class RowStack : public QWidget {
    Q_OBJECT
public:
    explicit RowStack(QWidget* parent = nullptr);

    void setSpacing(int spacing);
    int spacing() const { return spacing_; }
    void setMargins(const QMargins& margins);

    int count() const { return static_cast<int>(rows_.size()); }
    QWidget* rowAt(int index) const { return rows_.at(static_cast<size_t>(index)); }
    const std::vector<QWidget*>& rows() const { return rows_; }
    // How often the rows were measured and placed: an unchanged update adds nothing.
    int layoutPasses() const { return layoutPasses_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Makes `order` the rows, top to bottom. Rows new to the stack are adopted and
    // shown; rows that left must already be gone. `remeasure[i]` marks rows whose
    // height may have changed.
    void replaceRows(std::vector<QWidget*> order, const std::vector<bool>& fresh,
                     const std::vector<bool>& remeasure);
    // Hides and deletes (later) rows that leave, before replaceRows without them.
    void dropRows(const std::vector<QWidget*>& gone);
    // The same rows in the same order; those at `indexes` changed their content.
    void rowsChanged(const std::vector<int>& indexes);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int measure(QWidget* row, int width) const;
    void measureAll();
    void place();
    void fixTabOrder(const std::vector<QWidget*>& before, const std::vector<bool>& fresh);
    void totalChanged();

    std::vector<QWidget*> rows_;
    std::vector<int> heights_;
    int measuredWidth_ = -1;
    int spacing_ = 0;
    QMargins margins_;
    int total_ = 0;
    int layoutPasses_ = 0;
    mutable int queriedWidth_ = -1;
    mutable int queriedHeight_ = 0;
};

}  // namespace vorn
