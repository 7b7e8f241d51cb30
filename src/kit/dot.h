#pragma once

#include "theme/tint.h"

#include <QWidget>

namespace vorn {

// A small filled circle in a colour: the marker of a list section or a stage.
class Dot : public QWidget {
    Q_OBJECT
public:
    explicit Dot(int diameter, Tint tint = Tint::gray, QWidget* parent = nullptr);

    void setTint(Tint tint);
    Tint tint() const { return tint_; }

    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
    Tint tint_;
};

}  // namespace vorn
