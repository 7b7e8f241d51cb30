#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace vorn {

// The rounded panel of a ThemedListSection: stacks its rows, draws the
// hairlines between the visible ones (inset after a row's icon) and tells
// ListRows which ends of their highlight are rounded.
class ListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double radius = 10;

    explicit ListPanel(QWidget* parent = nullptr);

    void insertRow(int index, QWidget* row);
    void removeRow(QWidget* row);
    const QList<QWidget*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void refreshEnds();

    QVBoxLayout* layout_;
    QList<QWidget*> rows_;
};

}  // namespace vorn
