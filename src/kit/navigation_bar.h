#pragma once

#include <QPixmap>
#include <QWidget>

class QHBoxLayout;

namespace vorn {

class Button;
class IconButton;

// The bar across the top of a page: a title (17, weight 600, in the heading
// colour) centred between a leading and a trailing slot of buttons, on the
// panel colour with a hairline under it. The large variant puts the title
// (34, weight 700) on a second line, left-aligned.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 52;

    explicit NavigationBar(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_; }
    // An image before the title, drawn `height` high (an event's logo); a null
    // pixmap shows the title alone.
    void setTitleImage(const QPixmap& image, int height = 24);
    const QPixmap& titleImage() const { return titleImage_; }
    void setLargeTitle(bool large);
    bool isLargeTitle() const { return large_; }

    // Slots fill from the outside in: the first leading widget sits at the left
    // edge, the first trailing widget at the right edge.
    void addLeading(QWidget* widget);
    void addTrailing(QWidget* widget);
    // A text button in the accent colour ("Cancel", "Done", "Save").
    Button* addLeadingText(const QString& label);
    Button* addTrailingText(const QString& label);
    // An icon button; `name` is what a screen reader says ("Settings").
    IconButton* addLeadingIcon(char16_t icon, const QString& name);
    IconButton* addTrailingIcon(char16_t icon, const QString& name);
    // "Back": a chevron that pops the page this bar stands on.
    IconButton* addBackButton();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeSlots();
    static Button* makeTextButton(const QString& label);

    QString title_;
    QPixmap titleImage_;
    int titleImageHeight_ = 24;
    bool large_ = false;
    QWidget* leading_;
    QWidget* trailing_;
    QHBoxLayout* leadingLayout_;
    QHBoxLayout* trailingLayout_;
};

}  // namespace vorn
