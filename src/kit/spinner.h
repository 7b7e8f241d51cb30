#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

#include <optional>

namespace vorn {

// An activity indicator: spokes that fade around a circle. It turns only while
// shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 20, QWidget* parent = nullptr);

    // Spoke colour; by default the palette's secondary text colour.
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    int step_ = 0;
    std::optional<QColor> color_;
    QBasicTimer timer_;
};

}  // namespace vorn
