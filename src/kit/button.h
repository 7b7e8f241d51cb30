#pragma once

#include "kit/tappable.h"

#include <QColor>

#include <optional>

namespace vorn {

class Spinner;

// A rounded text button in the kit's look.
//   filled:  white text on the tint (the main action of a form or sheet)
//   tinted:  tint text on a light wash of the tint (secondary actions)
//   outline: tint text inside a thin border of the tint
//   plain:   tint text only (navigation bar buttons, "Cancel")
// The tint is the palette's accent unless set. While busy, a spinner stands in
// for the label and presses are ignored.
class Button : public Tappable {
    Q_OBJECT
public:
    enum class Kind { filled, tinted, outline, plain };
    enum class Size { regular, small };  // both at least 44 high; small draws a 32 high face

    explicit Button(const QString& text, Kind kind = Kind::filled, QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return kind_; }
    void setSize(Size size);
    void setTint(std::optional<QColor> tint);
    QColor tint() const;
    // A Material Icons codepoint shown before the label (0 for none).
    void setIcon(char16_t icon);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    // A small spinner in place of the icon, beside the label ("Discover" while it
    // scans). Presses still count; disable the button to refuse them.
    void setIconSpinning(bool spinning);
    bool isIconSpinning() const { return iconSpinning_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont labelFont() const;
    void placeSpinner();
    void makeSpinner();
    // Where the icon and the label go: the icon's left edge, the label elided to fit.
    struct Content {
        int x = 0;
        QString label;
    };
    Content content() const;

    Kind kind_;
    Size size_ = Size::regular;
    std::optional<QColor> tint_;
    char16_t icon_ = 0;
    bool busy_ = false;
    bool iconSpinning_ = false;
    Spinner* spinner_ = nullptr;
};

}  // namespace vorn
