#pragma once

#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace vorn {

// The start screen's card: a frosted panel on the dark backdrop, at most
// `maxWidth` wide, whose height follows its content smoothly. When what the
// content shows changes size, the card grows or shrinks to it over `resize`
// (the content appears at once and is clipped meanwhile); a change of width
// (the window) is followed at once.
class FrostedCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 460;
    static constexpr double radius = 24;

    FrostedCard(QWidget* content, std::chrono::milliseconds resize, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The height the card is heading for (the content's).
    int targetHeight() const { return target_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(bool animate);
    void setShownHeight(int height);

    QWidget* content_;
    std::chrono::milliseconds resize_;
    QVariantAnimation* animation_ = nullptr;
    int shown_ = -1;
    int target_ = -1;
    int laidOutWidth_ = -1;
    bool followPending_ = false;
};

}  // namespace vorn
