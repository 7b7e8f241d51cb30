#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vorn {

// A count in a small round bubble, white on red unless coloured otherwise.
// Hidden while the count is 0; counts above 99 read "99+".
class Badge : public QWidget {
    Q_OBJECT
public:
    explicit Badge(int count = 0, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label() const;

    int count_ = 0;
    std::optional<QColor> color_;
};

}  // namespace vorn
