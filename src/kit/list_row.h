#pragma once

#include "kit/tappable.h"

#include <QColor>
#include <QPointer>

#include <optional>

namespace vorn {

// One row of a grouped list (ThemedListSection): an optional leading icon tile
// or glyph, a title (one line), an optional subtitle (wraps), an optional value
// on the right (one line, elided), an optional accessory (chevron, check mark)
// and an optional trailing control. Tapping, Space or Return emit clicked().
// A row that only shows a value is made non-interactive.
class ListRow : public Tappable {
    Q_OBJECT
public:
    enum class Accessory { none, chevron, checkmark };

    explicit ListRow(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return text(); }
    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return subtitle_; }
    void setValue(const QString& value);
    QString value() const { return value_; }
    // The settings tile: a coloured rounded square with a white glyph.
    void setIconTile(char16_t icon, QColor color);
    // A bare glyph, in the colour or the secondary text colour.
    void setIcon(char16_t icon, std::optional<QColor> color = std::nullopt);
    void clearIcon();
    void setAccessory(Accessory accessory);
    Accessory accessory() const { return accessory_; }
    // The accessory's colour in place of the default (accent for the check mark).
    void setAccessoryColor(std::optional<QColor> color);
    void setTitleColor(std::optional<QColor> color);
    // A control at the right end (switch, segmented control, button); the row owns it.
    void setTrailingWidget(QWidget* widget);
    QWidget* trailingWidget() const { return trailing_; }
    // Display rows take no focus, show no hover and cannot be pressed.
    void setInteractive(bool interactive);
    bool isInteractive() const { return interactive_; }

    // Set by the section: which ends of the row's highlight are rounded.
    void setRoundedEnds(bool top, bool bottom);
    // Where the hairline under the row starts: after the icon, under the text.
    int separatorInset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Geometry {
        int textLeft = 0;
        int textWidth = 0;
        int valueWidth = 0;
        int trailingLeft = 0;
        int height = 0;
    };
    Geometry geometryFor(int width) const;
    int subtitleHeight(int textWidth) const;
    void relayout();

    enum class IconKind { none, tile, glyph };
    IconKind iconKind_ = IconKind::none;
    char16_t icon_ = 0;
    std::optional<QColor> iconColor_;
    QString subtitle_;
    QString value_;
    Accessory accessory_ = Accessory::none;
    std::optional<QColor> accessoryColor_;
    std::optional<QColor> titleColor_;
    QPointer<QWidget> trailing_;
    bool interactive_ = true;
    bool roundTop_ = false;
    bool roundBottom_ = false;
};

}  // namespace vorn
