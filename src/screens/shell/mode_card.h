#pragma once

#include "kit/tappable.h"

#include <QColor>

namespace vorn {

// A full-width card button on the dark brand backdrop: an icon in a tinted
// square, a bold name, a description and a chevron. The compact size lists many
// (the start screen's Cores and station jobs). A tap, Return or Space chooses it.
class ModeCard : public Tappable {
    Q_OBJECT
public:
    enum class Size { regular, compact };

    ModeCard(char16_t icon, QColor tint, QString name, QString description,
             QWidget* parent = nullptr);

    void setCardSize(Size size);
    // Returns whether anything changed.
    bool setTexts(const QString& name, const QString& description);
    QString name() const { return name_; }
    QString description() const { return description_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        int padding;
        int tile;
        int gap;
        int chevron;
        double nameSize;
        double descriptionSize;
        double radius;
    };
    Metrics metrics() const;
    QFont nameFont() const;
    QFont descriptionFont() const;
    QRect descriptionRect(int width) const;

    char16_t icon_;
    QColor tint_;
    QString name_;
    QString description_;
    Size size_ = Size::regular;
};

}  // namespace vorn
