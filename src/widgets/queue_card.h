#pragma once

#include "kit/tappable.h"
#include "models/registration.h"
#include "widgets/station_marks.h"

#include <QColor>

#include <functional>
#include <optional>

namespace vorn {

class Button;

// A reservation time as the cards show it: "9:05 AM", "12:30 PM", "12:07 AM";
// the time is taken as written (no time-zone shift). Empty when the text is not
// a date and time.
QString formatTime(const QString& reservationTime);

// The code as cards and lists show it: empty for none and for the test customer's.
QString shownCode(const Registration& registration);

// What a queue card shows, decided apart from how it is drawn.
struct QueueCardContent {
    std::optional<QColor> stripe;  // retake indigo, else test orange, else the marker's colour
    QString name;
    bool retake = false;
    bool test = false;
    std::optional<MarkPill> pill;  // VIP or corporate
    bool walkIn = true;            // no reservation time: a person icon, else a clock
    QString subtitle;              // code · time · "Group of N" · package, the parts that exist

    bool operator==(const QueueCardContent&) const = default;
};
QueueCardContent queueCardContent(const Registration& registration);

// The card of one customer in a station's queue: stripe, place in the queue,
// walk-in or booked icon, name with its badges, a subtitle line and one green
// action button. Tapping the card outside the button calls `onTap`, the button
// calls `onAction`; both get the registration the card holds at that moment.
class QueueCard : public Tappable {
    Q_OBJECT
public:
    using Handler = std::function<void(const Registration&)>;

    static constexpr int cardHeight = 64;
    static constexpr int spacing = 8;  // space a list leaves below each card

    QueueCard(const Registration& registration, int position, Handler onTap, Handler onAction,
              const QString& actionLabel, QWidget* parent = nullptr);

    // Brings the card in line with a new poll. Answers false, touching nothing,
    // when the registration, the position and the label are all unchanged.
    bool setContent(const Registration& registration, int position, const QString& actionLabel);

    const Registration& registration() const { return registration_; }
    int position() const { return position_; }
    const QueueCardContent& content() const { return content_; }
    QString actionLabel() const;
    Button* actionButton() const { return button_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void placeButton();
    void describe();

    Registration registration_;
    int position_;
    QueueCardContent content_;
    Handler onTap_;
    Handler onAction_;
    Button* button_;
};

}  // namespace vorn
