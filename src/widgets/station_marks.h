#pragma once

// The marks that colour a customer by booking type (stripe, ring, VIP and
// corporate pills) and the small tags shown beside a customer's name: promo
// coin, booking table, booked add-on packages.

#include "models/registration.h"

#include <QColor>
#include <QRegularExpression>
#include <QWidget>

#include <optional>

class QPainter;

namespace vorn {

// "#rgb" or "#rrggbb" (the "#" optional) as an opaque colour; anything else,
// alpha digits and the rgb() forms included, gives none. Nothing is trimmed:
// stricter than the theme's colour reader on purpose.
std::optional<QColor> hexColor(const std::optional<QString>& text);

// The marker's border colour, else its fill colour, else none.
std::optional<QColor> markerStripeColor(const std::optional<StationMarkerPayload>& marker);

// The outline drawn around a customer's name for VIP (gold) and corporate (blue)
// bookings; none for any other booking type.
struct MarkerRing {
    QColor color;
    double width = 1.5;
    double radius = 999;  // fully rounded ends

    bool operator==(const MarkerRing&) const = default;
};
std::optional<MarkerRing> markerRingDecoration(const std::optional<StationMarkerPayload>& marker);

// One or more white-space characters: table names are normalised with it.
const QRegularExpression& whitespace();

// "Table " and the table text with its white-space runs made single blanks and
// its ends trimmed; empty when nothing is left.
QString bookingTableText(const std::optional<QString>& table);

// "+ " and the package's label, then ": " and its includes text (as stored)
// when that is not blank.
QString addedPackageText(const AddedPackage& package);

// What the VIP or corporate pill shows: a symbol, a text and its colours.
struct MarkPill {
    QString symbol;              // a text ("★") or, when symbolIsIcon, a Material Icons glyph
    bool symbolIsIcon = false;
    QString text;
    QColor fill;
    QColor ink;

    bool operator==(const MarkPill&) const = default;
};
// The pill for a VIP or corporate marker (booking type compared exactly); none
// for other markers and for no marker.
std::optional<MarkPill> markPillFor(const std::optional<StationMarkerPayload>& marker);

// Painting shared by the badges below and by the queue card, which draws them
// itself. Each takes the left end of its box and the vertical centre of the
// line, and answers the width it drew.
namespace marks {
inline constexpr double gap = 4;  // space left of a pill, coin or tag

// White 9-point bold text on a colour, corner radius 4 ("RETAKE", "TEST").
double paintTextBadge(QPainter& painter, QPointF leftCentre, const QString& text, QColor fill);
double textBadgeWidth(const QString& text);

double paintMarkPill(QPainter& painter, QPointF leftCentre, const MarkPill& pill);
double markPillWidth(const MarkPill& pill);
double markPillHeight();

// 9-point bold text in a thin separator-coloured border, cut at `maxWidth`.
QSizeF tagBoxSize(const QString& text, double maxWidth);
void paintTagBox(QPainter& painter, const QRectF& box, const QString& text);
}  // namespace marks

// The VIP or corporate pill, 4 points right of what precedes it; takes no space
// for any other marker.
class VipCorpBadge : public QWidget {
    Q_OBJECT
public:
    explicit VipCorpBadge(const std::optional<StationMarkerPayload>& marker = std::nullopt,
                          QWidget* parent = nullptr);

    void setMarker(const std::optional<StationMarkerPayload>& marker);
    const std::optional<MarkPill>& pill() const { return pill_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<MarkPill> pill_;
};

// A gold coin when the customer has promo codes (the codes are not shown).
class PromoCoin : public QWidget {
    Q_OBJECT
public:
    explicit PromoCoin(const QStringList& promoCodes = {}, QWidget* parent = nullptr);

    void setPromoCodes(const QStringList& promoCodes);
    bool isShown() const { return shown_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool shown_ = false;
};

// One line of small bold text in a thin rounded border, cut at a maximum width.
class TagBox : public QWidget {
    Q_OBJECT
public:
    TagBox(const QString& text, double maxWidth, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    double maxWidth_;
};

// "Table 12 A" in a tag box at most 140 wide; nothing for a blank table.
class BookingTableTag : public TagBox {
    Q_OBJECT
public:
    explicit BookingTableTag(const std::optional<QString>& table = std::nullopt,
                             QWidget* parent = nullptr);

    void setTable(const std::optional<QString>& table);
};

// One tag box (at most 180 wide) per booked package, wrapping with 4 points
// between them both ways.
class AddedPackageTags : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxTagWidth = 180;
    static constexpr double spacing = 4;

    explicit AddedPackageTags(const QList<AddedPackage>& packages = {}, QWidget* parent = nullptr);

    void setPackages(const QList<AddedPackage>& packages);
    const QStringList& texts() const { return texts_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The tags' boxes when laid out at `width`.
    QList<QRectF> layoutAt(int width) const;

    QStringList texts_;
};

}  // namespace vorn
