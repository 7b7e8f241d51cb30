#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace vorn {

class AppState;

// A full-width card button: an icon in a tinted square, a bold name, a
// description and a chevron.
class ModeCard : public QAbstractButton {
    Q_OBJECT
public:
    ModeCard(char16_t icon, QColor tint, QString name, QString description,
             QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect descriptionRect(int width) const;

    char16_t icon_;
    QColor tint_;
    QString name_;
    QString description_;
    bool hovered_ = false;
};

// Asks a device that has never chosen how it is used: Standalone or Coordinated.
class ModeSelectScreen : public QWidget {
    Q_OBJECT
public:
    explicit ModeSelectScreen(AppState& state, QWidget* parent = nullptr);

    ModeCard* standaloneCard() const { return standalone_; }
    ModeCard* coordinatedCard() const { return coordinated_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeCard* standalone_;
    ModeCard* coordinated_;
};

}  // namespace vorn
