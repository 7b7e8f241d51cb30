#pragma once

#include <QStringList>
#include <QWidget>

namespace vorn {

// A row of segments of which at most one is selected ("Default" / "On" / "Off").
// Mouse and touch choose a segment; with focus, Left/Right (and Home/End) move
// the selection.
//   currentIndexChanged(int) — every change, also from setCurrentIndex
//   activated(int)           — only the user's choices (connect actions here)
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);

    void setSegments(const QStringList& segments);
    QStringList segments() const { return segments_; }
    // -1 selects none (a stored value outside the choices).
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF trackRect() const;
    QRectF segmentRect(int index) const;
    int segmentAt(const QPoint& pos) const;
    void choose(int index);
    int segmentWidth() const;

    QStringList segments_;
    int current_ = -1;
    int hovered_ = -1;
    bool keyboardFocus_ = false;
};

}  // namespace vorn
