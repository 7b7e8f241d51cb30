#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vorn {

// A short text on a rounded capsule: in the colour on a light wash of it, or
// (solid) in white on the colour, as counts in section headers are.
class Pill : public QWidget {
    Q_OBJECT
public:
    explicit Pill(const QString& text, std::optional<QColor> color = std::nullopt,
                  QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The palette's accent when none.
    void setColor(std::optional<QColor> color);
    void setSolid(bool solid);
    void setFontSize(double pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString text_;
    std::optional<QColor> color_;
    bool solid_ = false;
    double fontSize_ = 12;
};

}  // namespace vorn
