#pragma once

#include "kit/tappable.h"
#include "stations/host_station_model.h"

#include <functional>

class QVBoxLayout;

namespace vorn {

class Button;
class IconButton;
class ThemedLabel;

// One row of a desk section: a thin line above, the left stripe, the name line
// with its marks and badges, the meta line and the booked items, drawn from a
// HostCardContent; the buttons on the right are the owner's. Tapping the row
// outside its buttons emits clicked().
class HostRow : public Tappable {
    Q_OBJECT
public:
    explicit HostRow(QWidget* parent = nullptr);

    const HostCardContent& content() const { return content_; }
    // The pencil, when the content offers editing; null otherwise.
    IconButton* editButton() const { return edit_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void editRequested();

protected:
    // Answers whether the left part changed.
    bool setLeft(const HostCardContent& content);
    QVBoxLayout* side() const { return sideLayout_; }
    QWidget* sideWidget() const { return side_; }
    // Puts the right-hand buttons in place after they changed.
    void sideChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int leftHeight() const;
    void place();
    // Where the pencil goes: right of the name line's last mark.
    double nameLineEnd(int nameRoom) const;
    int nameRoom() const;

    HostCardContent content_;
    QWidget* side_;
    QVBoxLayout* sideLayout_;
    IconButton* edit_ = nullptr;
};

// A registration's card in a desk section. Its buttons are those of the section
// (Check In and Cancel, Not Here, Retake, Return to Queue); the state text above
// them says LATE, the stage, Complete or Cancelled.
class HostCard : public HostRow {
    Q_OBJECT
public:
    using Handler = std::function<void(const Registration&)>;
    struct Handlers {
        Handler tap;        // the detail page
        Handler primary;    // Check In, Not Here, Retake, Return to Queue
        Handler cancel;     // pending only
        Handler edit;       // the pencil
    };

    HostCard(const Registration& registration, const QString& sectionKey,
             const StationConfig& config, Handlers handlers, QWidget* parent = nullptr);

    // Brings the card in line with a poll; false, touching nothing, when nothing
    // it shows changed.
    bool setContent(const Registration& registration, const StationConfig& config);

    const Registration& registration() const { return registration_; }
    const QString& sectionKey() const { return key_; }
    Button* primaryButton() const { return primary_; }
    Button* cancelButton() const { return cancel_; }
    ThemedLabel* stateLabel() const { return state_; }

private:
    void buildSide();
    void describe();

    Registration registration_;
    QString key_;
    Handlers handlers_;
    HostCardAction builtFor_ = HostCardAction::notHere;
    ThemedLabel* state_ = nullptr;
    Button* primary_ = nullptr;
    Button* cancel_ = nullptr;
};

// A reservation of the schedule about to start, in "Scheduled".
class ScheduledRowCard : public HostRow {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const ScheduledRow&)> checkIn;  // the booking or the arrived local one
        std::function<void(const ScheduledRow&)> here;
    };

    ScheduledRowCard(const ScheduledRow& row, const StationConfig& config, Handlers handlers,
                     QWidget* parent = nullptr);

    bool setContent(const ScheduledRow& row, const StationConfig& config);

    const ScheduledRow& row() const { return row_; }
    Button* checkInButton() const { return checkIn_; }
    Button* hereButton() const { return here_; }
    ThemedLabel* statusLabel() const { return status_; }

private:
    void buildSide();

    ScheduledRow row_;
    Handlers handlers_;
    ThemedLabel* status_ = nullptr;
    Button* checkIn_ = nullptr;
    Button* here_ = nullptr;
};

// An earlier day's visit found by the search: name, code and day, "Reschedule".
class PreviousVisitRow : public QWidget {
    Q_OBJECT
public:
    PreviousVisitRow(const Registration& registration,
                     std::function<void(const Registration&)> reschedule,
                     QWidget* parent = nullptr);

    bool setRegistration(const Registration& registration);
    const Registration& registration() const { return registration_; }
    Button* rescheduleButton() const { return button_; }

private:
    Registration registration_;
    ThemedLabel* name_;
    ThemedLabel* line_;
    Button* button_;
};

}  // namespace vorn
