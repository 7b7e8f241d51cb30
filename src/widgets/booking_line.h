#pragma once

#include "models/booking_found.h"

#include <QList>
#include <QWidget>

namespace vorn {

// How one booking stands, as a small outlined tag: "Waiting to check in" in the
// secondary text colour, a cancellation or "Late" in orange.
class StateTag : public QWidget {
    Q_OBJECT
public:
    explicit StateTag(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// One booking in the staff's booking-found prompt: a bordered box with the name
// and code, when and how it matched, and its state tags, wrapped.
class BookingLine : public QWidget {
    Q_OBJECT
public:
    explicit BookingLine(const FoundBooking& booking, QWidget* parent = nullptr);

    const FoundBooking& booking() const { return booking_; }
    const QList<StateTag*>& tags() const { return tags_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        int metaTop = 0;
        int metaHeight = 0;
        QList<QRect> tags;
        int height = 0;
    };
    Layout layoutFor(int width) const;

    FoundBooking booking_;
    QList<StateTag*> tags_;
};

}  // namespace vorn
