#pragma once

#include "theme/tint.h"

#include <QWidget>

#include <functional>

namespace vorn {

class Button;

// One result of the station search: a name on one line, a grey line under it
// and one button ("Start Here", "Check In"). The tile itself takes no presses;
// its button is a Tab stop and tells a screen reader whom it acts on.
class SearchResultTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileHeight = 56;

    SearchResultTile(const QString& actionLabel, Tint actionTint, std::function<void()> onAction,
                     QWidget* parent = nullptr);

    // Answers whether anything changed (for the keyed list).
    bool setContent(const QString& title, const QString& line, std::function<void()> onAction);

    const QString& title() const { return title_; }
    const QString& line() const { return line_; }
    Button* actionButton() const { return button_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    Tint actionTint_;
    QString title_;
    QString line_;
    std::function<void()> onAction_;
    Button* button_;
};

}  // namespace vorn
