#pragma once

#include "models/registration.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace vorn {

// How a package swatch is drawn: its fill (none: not filled) and its outline.
struct SwatchLook {
    std::optional<QColor> fill;
    QColor border;
    double borderWidth = 2;

    bool operator==(const SwatchLook&) const = default;
};

// The marker's fill and border colours; when the border gives none, a faint grey
// outline 1 wide. None when neither colour can be read: nothing is shown.
std::optional<SwatchLook> swatchLookFor(const std::optional<StationMarkerPayload>& marker);

// A 10 by 10 square in the booked package's marker colours, with 5 points of
// space after it.
class PackageSwatch : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 10;
    static constexpr int spaceAfter = 5;

    explicit PackageSwatch(const std::optional<StationMarkerPayload>& marker = std::nullopt,
                           QWidget* parent = nullptr);

    void setMarker(const std::optional<StationMarkerPayload>& marker);
    const std::optional<SwatchLook>& look() const { return look_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SwatchLook> look_;
};

}  // namespace vorn
