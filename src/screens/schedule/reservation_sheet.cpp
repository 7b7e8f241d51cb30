/*
 * Collects two names, a time and a group size, turns them into a create request and sends it to
 * the backend. The constructor builds the widgets and wires them so that the picker and the group
 * size buttons write into members, while the names are read from their fields at the moment of
 * sending. The Add button and the Return key both run submit(), which checks the input, awaits the
 * backend and then either shows an error or closes the sheet. Because the sheet or AppState can go
 * away during that wait, submit() looks at guarded pointers before touching either again.
 */
#include "screens/schedule/reservation_sheet.h"

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/return_chain.h"
#include "kit/sheet_body.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "kit/time_picker.h"
#include "screens/schedule/reservation_model.h"
#include "platform/clock.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/backend_errors.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace vorn {

namespace {

// Each word of a name starts with a capital as it is typed, as a touch keyboard
// set to capitalise words would do; a pasted or corrected text is left as it is.
void capitalizeWordsAsTyped(TextField* field)
{
    // Shared by both connections below, so it lives as long as they do. It holds the field's
    // length before the current edit.
    auto length = std::make_shared<qsizetype>(0);
    QObject::connect(field, &QLineEdit::textEdited, field, [field, length](const QString& text) {
        // An edit counts as typed when it makes the text exactly one character longer: "Ann " to
        // "Ann l" goes from 4 to 5 and is looked at, while pasting "Lee" there gives 7 and is not.
        // The old length has to be compared before the next line overwrites it.
        const bool typed = text.size() == *length + 1;
        *length = text.size();
        if (!typed) {
            return;
        }
        const int cursor = field->cursorPosition();
        const QString capitalized = capitalizeTypedWordStart(text, cursor);
        if (capitalized != text) {
            // setText() emits textChanged but not textEdited, so this does not re-enter the
            // handler. It also moves the cursor to the end, so the position saved above is put
            // back for someone typing in the middle of a name.
            field->setText(capitalized);
            field->setCursorPosition(cursor);
        }
    });
    // Text set by code does not emit textEdited, so the length is kept up to date here as well.
    // Otherwise the first key typed after such a change would be measured against an old length.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [length](const QString& text) { *length = text.size(); });
}

}  // namespace

// cancel_ and add_ stay null until the navigation bar creates them, so code that uses them, such
// as restyle(), has to run after that point.
ScheduleReservationSheet::ScheduleReservationSheet(AppState& state, QWidget* parent)
    : Sheet(parent),
      state_(state),
      selectedTime_(initialReservationTime(state.clock().now())),
      first_(new TextField(tr("First name"))),
      last_(new TextField(tr("Last name"))),
      picker_(new TimePicker(reservationEarliest(), reservationLatest(), reservationStepMinutes)),
      smaller_(new IconButton(icons::remove, tr("Smaller group"))),
      size_(new ThemedLabel({}, TextRole::text, fonts::sized(20, QFont::DemiBold))),
      larger_(new IconButton(icons::add, tr("Larger group"))),
      error_(new ThemedLabel({}, TextRole::text, fonts::sized(14))),
      cancel_(nullptr),
      add_(nullptr)
{
    auto* bar = new NavigationBar(tr("Add Reservation"));
    cancel_ = bar->addLeadingText(tr("Cancel"));
    add_ = bar->addTrailingText(tr("Add"));

    auto* body = new SheetBody;
    picker_->setFixedHeight(160);
    // The picker gets its time before timeChanged is connected, so filling it in does not write
    // back to selectedTime_.
    picker_->setTime(selectedTime_.time());
    body->addPart(picker_);
    body->addSpacing(4);
    first_->setAccessibleName(tr("First name"));
    last_->setAccessibleName(tr("Last name"));
    capitalizeWordsAsTyped(first_);
    capitalizeWordsAsTyped(last_);
    body->addPart(first_);
    body->addPart(last_);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(8);
    sizeRow->addWidget(
        new ThemedLabel(tr("Group size"), TextRole::text, fonts::sized(17)), 1, Qt::AlignVCenter);
    size_->setAlignment(Qt::AlignCenter);
    size_->setMinimumWidth(40);
    sizeRow->addWidget(smaller_);
    sizeRow->addWidget(size_);
    sizeRow->addWidget(larger_);
    body->addPart(sizeRow);

    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->hide();
    body->addPart(error_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(body);

    setGroupSize(1);
    setInitialFocus(first_);
    // Replaces the time of day alone; the date stays the one chosen when the sheet was built.
    connect(picker_, &TimePicker::timeChanged, this,
            [this](QTime t) { selectedTime_ = QDateTime(selectedTime_.date(), t, selectedTime_.timeSpec()); });
    connect(smaller_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ - 1); });
    connect(larger_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ + 1); });
    connect(cancel_, &QAbstractButton::clicked, this, &Sheet::dismiss);
    connect(add_, &QAbstractButton::clicked, this, [this] { detach(submit(), "a reservation"); });
    auto* chain = new ReturnChain([this] { detach(submit(), "a reservation"); }, this);
    chain->setInputs({first_, last_});
    // setTabOrder() links two widgets of the same window, so this runs once the parts are laid out
    // under the sheet. Starting at 1 links each widget to the one before it, which gives seven
    // links for these eight and puts Cancel and Add last although their bar is at the top.
    QWidget* order[] = {picker_->hourWheel(), picker_->minuteWheel(), first_, last_, smaller_,
                        larger_, cancel_, add_};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    connect(&AppPalette::instance(), &AppPalette::changed, this, &ScheduleReservationSheet::restyle);
    restyle();
}

void ScheduleReservationSheet::restyle()
{
    error_->setColor(systemColor(SystemColor::red));
    cancel_->setTint(AppPalette::current().textSecondary);
}

// Holds the size to at least 1 and brings the label and the smaller button in line with it. From
// 2, a click on the smaller button passes 1, which is stored and disables that button. No upper
// limit is applied here.
void ScheduleReservationSheet::setGroupSize(qint64 size)
{
    groupSize_ = std::max<qint64>(1, size);
    size_->setText(QString::number(groupSize_));
    size_->setAccessibleName(tr("Group size %1").arg(groupSize_));
    smaller_->setEnabled(groupSize_ >= 2);
}

void ScheduleReservationSheet::showError(const QString& message)
{
    error_->setText(message);
    error_->show();
}

QCoro::Task<> ScheduleReservationSheet::submit()
{
    // Return reaches this method without going through the Add button, so the busy button alone
    // would not stop a second request.
    if (submitting_) {
        co_return;
    }
    // The body is built before the wait, so edits made while the request runs do not change what
    // is sent. The early exits here come before submitting_ is set and leave the sheet ready for
    // another try.
    const std::optional<Json> body =
        reservationBody(first_->text(), last_->text(), groupSize_, selectedTime_);
    if (!body) {
        showError(tr("First and last name required."));
        co_return;
    }
    // The local shared pointer keeps the backend alive until the request returns, even if AppState
    // lets go of it meanwhile.
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        showError(tr("Could not add the reservation. Check the connection and try again."));
        co_return;
    }
    submitting_ = true;
    add_->setBusy(true);
    error_->clear();
    error_->hide();
    // Both are taken before the wait, since afterwards `this` and state_ may refer to destroyed
    // objects.
    const QPointer<ScheduleReservationSheet> self(this);
    const QPointer<AppState> state(&state_);
    // The handlers below record a message and touch no widget, because the sheet may already be
    // gone when the exception arrives; tr() is static and needs no live object. The text is shown
    // after the check of `self`.
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<Registration>> created = api->createRegistration(*body);
        co_await std::move(created);  // a reservation the Core did not make still closes
    } catch (const BookingFoundException&) {
        failure = tr("This guest already has an online booking. Check them in from the schedule.");
    } catch (const BackendError&) {
        failure = tr("Could not add the reservation. Check the connection and try again.");
    } catch (const JsonError&) {
        failure = tr("Could not add the reservation. Check the connection and try again.");
    }
    if (!self) {
        co_return;
    }
    // submitting_ is cleared on this path alone. After a success it stays set, so nothing more can
    // be sent while the sheet closes.
    if (failure) {
        // Nothing was made: the sheet stays, with what was typed, to try again.
        submitting_ = false;
        add_->setBusy(false);
        showError(*failure);
        co_return;
    }
    // The reloads are detached, so the sheet closes without waiting for them.
    if (state) {
        detach(state->loadData(), "a reload after a reservation");
        detach(state->loadSchedule(), "a reload after a reservation");
    }
    finish(true);
}

QCoro::Task<bool> openReservationSheet(AppState& state, QWidget* host)
{
    QCoro::Task<std::optional<bool>> shown =
        BottomSheet::show<bool>(host, new ScheduleReservationSheet(state));
    // A sheet closed without a result gives an empty optional, which is reported as false.
    const std::optional<bool> sent = co_await std::move(shown);
    co_return sent.value_or(false);
}

}  // namespace vorn
