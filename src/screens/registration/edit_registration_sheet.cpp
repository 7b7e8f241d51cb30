/*
 * Lays out the edit form, fills it from a registration and sends the changed values to the
 * backend. A caller awaits edit() or show(), which present the sheet through the navigator; the
 * answer comes when save() calls finish() with the updated registration, or is empty when the page
 * is left without saving. The saving_ flag, changed through setSaving(), ties the parts together:
 * it blocks a second save, Cancel and Escape while a request runs.
 */
#include "screens/registration/edit_registration_sheet.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/scroll_view.h"
#include "kit/sheet_body.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// An input under its label; the input is named by that label for screen readers.
QWidget* labelled(const QString& label, QWidget* input)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ThemedLabel(label, TextRole::secondary, fonts::sized(13)));
    column->addWidget(input);
    input->setAccessibleName(label);
    return part;
}

}  // namespace

// The bar is declared before its two buttons in the class, and must stay so: members are
// initialised in declaration order, and the buttons are made by calls on the bar.
EditRegistrationSheet::EditRegistrationSheet(AppState& state, Registration registration,
                                             QWidget* parent)
    : Sheet(parent),
      state_(state),
      registration_(std::move(registration)),
      bar_(new NavigationBar(tr("Edit Registration"))),
      cancel_(bar_->addLeadingText(tr("Cancel"))),
      save_(bar_->addTrailingText(tr("Save"))),
      first_(new TextField),
      last_(new TextField),
      email_(new TextField({}, InputKind::email)),
      phone_(new TextField({}, InputKind::phone)),
      code_(new TextField),
      children_(new TextField),
      postal_(new TextField),
      petType_(new TextField),
      petBreed_(new TextField),
      notes_(new TextArea({}, 3)),
      smaller_(new IconButton(icons::remove, tr("Smaller group"))),
      size_(new ThemedLabel({}, TextRole::text, fonts::sized(20, QFont::DemiBold))),
      larger_(new IconButton(icons::add, tr("Larger group")))
{
    auto* body = new SheetBody;
    body->addSpacing(12);
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    names->addWidget(labelled(tr("First name"), first_), 1);
    names->addWidget(labelled(tr("Last name"), last_), 1);
    body->addPart(names);
    body->addPart(labelled(tr("Email"), email_));
    body->addPart(labelled(tr("Phone"), phone_));
    body->addPart(labelled(tr("Photo code"), code_));
    body->addPart(labelled(tr("Children"), children_));

    auto* stepper = new QWidget;
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    size_->setAlignment(Qt::AlignCenter);
    size_->setMinimumWidth(48);
    steps->addWidget(smaller_);
    steps->addWidget(size_);
    steps->addWidget(larger_);
    // The stretch takes up the spare width, keeping the stepper's three parts together at the
    // leading edge.
    steps->addStretch(1);
    auto* groupPart = new QWidget;
    auto* groupColumn = new QVBoxLayout(groupPart);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(6);
    groupColumn->addWidget(
        new ThemedLabel(tr("Group size"), TextRole::secondary, fonts::sized(13)));
    groupColumn->addWidget(stepper);
    body->addPart(groupPart);

    body->addPart(labelled(tr("Postal code"), postal_));
    body->addPart(labelled(tr("Pet type"), petType_));
    body->addPart(labelled(tr("Pet breed"), petBreed_));
    body->addPart(labelled(tr("Notes"), notes_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(new ScrollView(body), 1);

    // Reads the member, not the constructor's parameter, which has been moved from by now.
    const EditValues start = editValuesFrom(registration_);
    first_->setText(start.first);
    last_->setText(start.last);
    email_->setText(start.email);
    phone_->setText(start.phone);
    code_->setText(start.code);
    children_->setText(start.children);
    postal_->setText(start.postal);
    petType_->setText(start.petType);
    petBreed_->setText(start.petBreed);
    notes_->setText(start.notes);
    setGroupSize(start.groupSize);

    // Tab follows the page from top to bottom, the bar first.
    QWidget* order[] = {cancel_,   save_,    first_,  last_,   email_,   phone_,    code_,
                        children_, smaller_, larger_, postal_, petType_, petBreed_, notes_};
    // Links each widget to the one before it: cancel to save, save to first name, and so on to the
    // notes. A new input has to be added to the array to get its place. This comes after the
    // layout is built because setTabOrder expects both widgets in the same window.
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Focus given to the sheet itself lands in the first name input.
    setFocusProxy(first_);

    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (!saving_) {
            dismiss();
        }
    });
    // A slot cannot await, so the coroutine is detached and runs on by itself.
    connect(save_, &QAbstractButton::clicked, this,
            [this] { detach(save(), "saving a registration"); });
    // Return in a one-line input saves, as the page's default action.
    for (TextField* input :
         {first_, last_, email_, phone_, code_, children_, postal_, petType_, petBreed_}) {
        // Return gets here even while the Save button is disabled, so the check at the start of
        // save() is what prevents a second request.
        connect(input, &QLineEdit::returnPressed, this,
                [this] { detach(save(), "saving a registration"); });
    }
    connect(smaller_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ - 1); });
    connect(larger_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ + 1); });
}

// Reduces the result of edit() to whether something was saved: the answer is true or none, never
// false.
QCoro::Task<std::optional<bool>> EditRegistrationSheet::show(QWidget* context, AppState& state,
                                                             Registration registration)
{
    QCoro::Task<std::optional<Registration>> editing =
        edit(context, state, std::move(registration));
    const std::optional<Registration> saved = co_await std::move(editing);
    if (!saved) {
        co_return std::nullopt;
    }
    co_return true;
}

QCoro::Task<std::optional<Registration>> EditRegistrationSheet::edit(QWidget* context,
                                                                     AppState& state,
                                                                     Registration registration)
{
    // The page keeps a reference to the state, which must therefore outlive it, but owns its own
    // copy of the registration.
    auto* page = new EditRegistrationSheet(state, std::move(registration));
    QCoro::Task<std::optional<Registration>> shown =
        Navigator::present<Registration>(context, page);
    co_return co_await std::move(shown);
}

RegistrationEditor registrationEditor(AppState& state)
{
    // The state is captured by reference, so the returned editor must not be used after the state
    // is gone. Each call opens a new page.
    return [&state](QWidget* context, Registration registration) {
        return EditRegistrationSheet::edit(context, state, std::move(registration));
    };
}

EditValues EditRegistrationSheet::values() const
{
    // Filled by position: the order must match the fields of EditValues. Ten of them are strings,
    // so a swap would compile and send, for example, the postal code as the pet type.
    return {first_->text(),    last_->text(),     email_->text(),  phone_->text(),
            code_->text(),     children_->text(), postal_->text(), petType_->text(),
            petBreed_->text(), notes_->text(),    groupSize_};
}

void EditRegistrationSheet::setGroupSize(qint64 size)
{
    // Holds the size at 1 or more, whatever is asked: 0 becomes 1. There is no upper limit here.
    groupSize_ = std::max<qint64>(1, size);
    size_->setText(QString::number(groupSize_));
    size_->setAccessibleName(tr("Group size %1").arg(groupSize_));
    // Off at 1, on from 2, so the button never offers a step that the limit above would undo.
    smaller_->setEnabled(groupSize_ >= 2);
}

void EditRegistrationSheet::setSaving(bool saving)
{
    saving_ = saving;
    cancel_->setEnabled(!saving);
    save_->setBusy(saving);
    save_->setEnabled(!saving);
}

// Sends the current values and then either finishes the sheet with the answer or reports the
// failure and lets the user try again. A missing backend, an exception and an empty answer all end
// in the same dialog.
QCoro::Task<> EditRegistrationSheet::save()
{
    if (saving_) {
        co_return;
    }
    // Set before the first wait, so that a second call arriving during the request sees the flag
    // and returns.
    setSaving(true);
    // Built before the wait, so the request carries the values as they were when saving began. The
    // original registration is passed along to tell whether this is a test customer.
    const Json body = editBody(values(), registration_);
    const qint64 id = registration_.id;
    // The sheet can be destroyed while the request is under way. The pointer then becomes null,
    // and no member may be touched after the wait until it has been checked.
    QPointer self(this);
    std::optional<Registration> updated;
    // Holding the shared pointer through the wait keeps the backend alive until its request has
    // ended.
    if (const std::shared_ptr<Backend> api = state_.api()) {
        try {
            QCoro::Task<std::optional<Registration>> request = api->updateRegistration(id, body);
            updated = co_await std::move(request);
        } catch (...) {
            // A request that failed is a change not saved: the dialog below says so.
            updated.reset();
        }
    }
    if (!self) {
        co_return;
    }
    if (updated) {
        // The cached registrations are out of date now, so they are dropped before the reload
        // starts. The reload is detached, so the page closes without waiting for it.
        state_.invalidateAllTimeRegistrations();
        detach(state_.loadData(), "the data poll");
        // This path leaves saving_ set, so another Return while the page is closing cannot send
        // the change again.
        finish(*updated);
        co_return;
    }
    // Lifted before the dialog, so the form can be used again for another attempt; the inputs are
    // left as they are.
    setSaving(false);
    QCoro::Task<> dialog = Dialog::inform(
        this, tr("Couldn't save"), tr("The change was not saved. Please try again."), tr("OK"));
    // Nothing follows this wait, so it does not matter here if the sheet is gone when the dialog
    // closes.
    co_await std::move(dialog);
}

void EditRegistrationSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape goes back (the navigator pops the page), but not from under a save.
    if (event->key() == Qt::Key_Escape && saving_) {
        // Accepting the event ends it here; an ignored key event would travel on to the parent
        // widget.
        event->accept();
        return;
    }
    Sheet::keyPressEvent(event);
}

void EditRegistrationSheet::paintEvent(QPaintEvent*)
{
    // The palette is read at each paint, so a changed background colour shows at the next repaint.
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
