#pragma once

#include "kit/tappable.h"

#include <QColor>

#include <optional>

namespace vorn {

// A 44 by 44 button that shows one Material Icons glyph in the tint (the
// palette's accent unless set). It has no visible text, so it takes the name a
// screen reader speaks.
class IconButton : public Tappable {
    Q_OBJECT
public:
    IconButton(char16_t icon, const QString& accessibleName, QWidget* parent = nullptr);

    void setIcon(char16_t icon);
    void setTint(std::optional<QColor> tint);
    void setIconSize(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t icon_;
    std::optional<QColor> tint_;
    int iconSize_ = 24;
};

}  // namespace vorn
