#pragma once

#include <QAbstractSlider>
#include <QTime>
#include <QWidget>

#include <functional>

namespace vorn {

// One wheel of a picker: its values stand in a column, the chosen one in the
// middle band. Dragging, the mouse wheel, a tap on a neighbour and the arrow keys
// (Page Up/Down, Home, End) move it; it speaks as a slider to assistive
// technology, its value's text as the description.
class PickerWheel : public QAbstractSlider {
    Q_OBJECT
public:
    PickerWheel(std::function<QString(int)> label, const QString& accessibleName,
                QWidget* parent = nullptr);

    QString valueText() const { return label_(value()); }

    QSize sizeHint() const override;

    static constexpr int rowHeight = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    std::function<QString(int)> label_;
    int pressY_ = 0;
    int pressValue_ = 0;
    bool dragged_ = false;
};

// A time-of-day picker: an hour wheel (12-hour clock) and a minute wheel that
// moves in steps, held between a first and a last time of the day.
class TimePicker : public QWidget {
    Q_OBJECT
public:
    TimePicker(QTime earliest, QTime latest, int stepMinutes, QWidget* parent = nullptr);

    // Held to the bounds, the minute rounded down to a step.
    void setTime(QTime time);
    QTime time() const;

    PickerWheel* hourWheel() const { return hour_; }
    PickerWheel* minuteWheel() const { return minute_; }

Q_SIGNALS:
    void timeChanged(QTime time);

private:
    void wheelMoved();

    QTime earliest_;
    QTime latest_;
    int step_;
    PickerWheel* hour_;
    PickerWheel* minute_;
    QTime shown_;
};

}  // namespace vorn
