#pragma once

// The drawn parts of the self check-in kiosk: its moving backdrop, the glowing
// idle card and one result row.

#include "kit/tappable.h"
#include "stations/kiosk_station_model.h"

#include <QImage>

class QPainter;

namespace vorn {

class ThemedLabel;

// The ease-in-out value of the kiosk's back-and-forth animation at `phase` (0 to 1
// over one full swing there and back).
double kioskEase(double phase);

// Two soft circles of the accent colour drifting over the background, placed by
// `eased` (0 to 1).
void paintKioskBackdrop(QPainter& painter, const QRectF& box, const QColor& background,
                        const QColor& accent, double eased);

// The idle screen's card: the pointing hand, "Tap to Check In" and the welcome.
// The glow around it is drawn by whatever lies beneath (paintGlow), since a
// glow reaches past the card's own edges.
class KioskIdleCard : public Tappable {
    Q_OBJECT
public:
    static constexpr double radius = 32;

    explicit KioskIdleCard(QWidget* parent = nullptr);

    void setWelcome(const QString& welcome);
    QString welcome() const;

    // The glow of the moment, under the card at `cardRect` in the painter's space.
    void paintGlow(QPainter& painter, const QRectF& cardRect, double eased);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* welcome_;
    // The glow at its least and most blur, made once per card size and colour.
    QImage softGlow_;
    QImage wideGlow_;
    QSize glowFor_;
    QRgb glowColor_ = 0;
};

// One result row: the name, the grey line and a check mark.
class KioskMatchTile : public Tappable {
    Q_OBJECT
public:
    explicit KioskMatchTile(const KioskMatch& match, QWidget* parent = nullptr);

    const KioskMatch& match() const { return match_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KioskMatch match_;
};

}  // namespace vorn
