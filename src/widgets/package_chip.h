#pragma once

#include <QWidget>

namespace vorn {

// A booked package or order text on a queue row: very small semibold letters in
// the secondary colour, one line, at most 120 wide, cut with an ellipsis.
class PackageChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 120;

    explicit PackageChip(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace vorn
