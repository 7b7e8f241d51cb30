/*
 * Runs the walk-in sheet from loading the form's configuration to a registered guest. The
 * constructor shows the frame and starts load(), which builds the inputs once the configuration is
 * in. Every way of submitting goes through submitPressed, which shows an error, moves on to the
 * opt-ins or calls submit; a matching booking leads on to bookingFound. The flags loading_,
 * submitting_ and showOptIns_ and the text error_ describe the sheet's state, and render() must
 * follow a change to them. Each coroutine checks after a wait that the sheet still exists before
 * it touches a member.
 */
#include "screens/walkin/walk_in_sheet.h"

#include "kit/button.h"
#include "kit/return_chain.h"
#include "kit/sheet_body.h"
#include "kit/spinner.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "screens/walkin/walk_in_children.h"
#include "screens/walkin/walk_in_field_rows.h"
#include "screens/walkin/walk_in_opt_ins.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"
#include "widgets/booking_found_prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// What one create request came to.
struct Created {
    // At most one of the two is set. With both empty the request failed, or there was no backend
    // to send it to.
    std::optional<Registration> registration;
    std::optional<BookingFoundException> found;
};

// Creates by the sheet's mode: at the camera the guest is also checked in and
// started; at the desk checked in when the event says so.
QCoro::Task<Created> createByMode(std::shared_ptr<Backend> api, WalkInMode mode,
                                  bool autoCheckin, Json body)
{
    // The parameters are taken by value, so the backend and the body stay alive while this waits,
    // even if the sheet is closed.
    Created out;
    if (!api) {
        co_return out;
    }
    try {
        if (mode == WalkInMode::capture) {
            out.registration = co_await api->createWalkIn(body);
        } else {
            out.registration = co_await api->createRegistration(body);
        }
    } catch (const BookingFoundException& e) {
        // Copied out, because the caught exception is gone once the handler ends.
        out.found = e;
    } catch (const std::exception&) {
        // Any other failure: no registration, which the sheet reports.
    }
    // Checking in needs the new registration's id, so it can only follow the create. If it fails,
    // the registration still stands and is returned.
    if (mode == WalkInMode::host && autoCheckin && out.registration) {
        try {
            co_await api->move(StageMove::checkIn, out.registration->id);
        } catch (const std::exception&) {
            // Not looked at: the next poll shows where the guest stands.
        }
    }
    co_return out;
}

QString textOf(const QWidget* input)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(input)) {
        return line->text();
    }
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(input)) {
        return area->toPlainText();
    }
    // Any other kind of widget, and a null one, reads as empty text.
    return {};
}

// Declared ahead because the two overloads call each other.
void collectFocusable(QLayout* layout, QList<QWidget*>& out);

void collectFocusable(QWidget* widget, QList<QWidget*>& out)
{
    // The mask lets through StrongFocus, which includes TabFocus, but not ClickFocus or NoFocus.
    if (widget->focusPolicy() & Qt::TabFocus) {
        out.append(widget);
    }
    // Only children placed in a layout are found. The widget itself comes before them.
    if (widget->layout()) {
        collectFocusable(widget->layout(), out);
    }
}

// The controls under `layout` in the order they are laid out: top to bottom, and
// left to right within a row.
void collectFocusable(QLayout* layout, QList<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // An item that is neither a widget nor a layout, such as a spacer, is passed over.
        if (QWidget* w = item->widget()) {
            collectFocusable(w, out);
        } else if (QLayout* inner = item->layout()) {
            collectFocusable(inner, out);
        }
    }
}

}  // namespace

WalkInSheet::WalkInSheet(AppState& state, WalkInMode mode, QWidget* parent)
    : Sheet(parent),
      state_(state),
      mode_(mode),
      title_(new ThemedLabel(walkInTitle(mode), TextRole::heading, fonts::sized(22, QFont::Bold))),
      spinner_(new Spinner(28)),
      errorLabel_(new ThemedLabel({}, TextRole::text, fonts::sized(14))),
      declined_(new Button(tr("Customer declined to provide"), Button::Kind::plain)),
      buttons_(new QWidget),
      cancel_(new Button(tr("Cancel"), Button::Kind::tinted)),
      submit_(new Button(QString())),
      returnChain_(new ReturnChain([this] { detach(submitPressed(), "a walk-in's submit"); }, this))
{
    auto* body = new SheetBody;
    // Kept so that build() can insert the form and the opt-ins between the parts added here.
    column_ = body->column();
    title_->setAlignment(Qt::AlignCenter);
    body->addPart(title_);
    body->addPart(spinner_, Qt::AlignHCenter);

    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    errorLabel_->setColor(systemColor(SystemColor::red));
    body->addPart(errorLabel_);
    declined_->setSize(Button::Size::small);
    body->addPart(declined_, Qt::AlignHCenter);

    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    row->addWidget(cancel_, 1);
    row->addWidget(submit_, 1);
    body->addPart(buttons_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);

    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        // In the opt-in step this button goes back to the form. The form was only hidden, so
        // everything entered is still there.
        if (showOptIns_) {
            showOptIns_ = false;
            setError(std::nullopt);
            render();
        } else {
            dismiss();
        }
    });
    connect(submit_, &QAbstractButton::clicked, this,
            [this] { detach(submitPressed(), "a walk-in's submit"); });
    connect(declined_, &QAbstractButton::clicked, this, [this] {
        // Set before submitting, because validation reads it through entries(). It stays set for
        // later presses as well.
        dataDeclined_ = true;
        detach(submitPressed(), "a walk-in without contact details");
    });
    // The label was given a fixed colour, so it has to be set anew when the palette changes.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { errorLabel_->setColor(systemColor(SystemColor::red)); });

    // Drawn once before load() starts, so the sheet has a consistent look while the configuration
    // is on its way.
    render();
    detach(load(), "the walk-in form's configuration");
}

QCoro::Task<> WalkInSheet::load()
{
    // Turns null if the sheet is destroyed during the wait below; a plain `this` would be left
    // dangling.
    const QPointer self(this);
    // The shared pointer keeps this backend alive for the whole request, whatever happens to the
    // one held by the state.
    const std::shared_ptr<Backend> api = state_.api();
    WalkInForm form;
    if (api) {
        try {
            const FieldConfig config = co_await api->getConfigFields();
            form = config.walkIn;
        } catch (const std::exception&) {
            // The form's own defaults stand in.
        }
    }
    if (!self) {
        co_return;
    }
    // The form and the answers must be in place before build(), which reads both to decide which
    // inputs and steps exist.
    form_ = form;
    optInAnswers_ = initialOptInAnswers(form_);
    loading_ = false;
    build();
    render();
    // The sheet opened before its inputs existed: the name takes the focus now.
    if (QWidget* first = initialFocus()) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

TextField* WalkInSheet::addText(const QString& key, TextField* input)
{
    // entries() later finds the key again by the widget, so an input missing from this map would
    // not be sent.
    inputs_.insert(key, input);
    return input;
}

void WalkInSheet::build()
{
    formPart_ = new QWidget;
    auto* column = new QVBoxLayout(formPart_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (const FormField& row : walkInRows(form_)) {
        buildRow(row, column);
    }
    for (const FormField& custom : form_.customFields) {
        buildCustom(custom, column);
    }
    // Under the title, above the error line.
    column_->insertWidget(column_->indexOf(errorLabel_), formPart_);
    // A form whose opt-ins all lack a key has no answers, and so gets no second step.
    if (!optInAnswers_.isEmpty()) {
        optInStep_ = new OptInStep(form_.optIns);
        optInStep_->setAnswers(optInAnswers_);
        connect(optInStep_, &OptInStep::answered, this, [this](const QString& key, bool on) {
            // optInAnswers_ is the copy that validation and the request read; the checkboxes only
            // mirror it.
            for (auto& [k, v] : optInAnswers_) {
                if (k == key) {
                    v = on;
                }
            }
        });
        // Lands between the form and the error line. render() shows only one of the two steps at a
        // time.
        column_->insertWidget(column_->indexOf(errorLabel_), optInStep_);
    }
    // Comes last, since it walks the layouts and finds only inputs already placed in them.
    chainInputs();
}

void WalkInSheet::buildRow(const FormField& row, QVBoxLayout* column)
{
    const QString& key = row.field;
    const QString label = row.displayLabel();
    if (key == u"name") {
        buildName(row, column);
    } else if (key == u"childName") {
        // Ages and wishlists are configured as fields of their own but appear inside each child's
        // card, so their own rows are skipped below.
        children_ = new ChildrenBlock(label, walkInFieldEnabled(form_, QStringLiteral("childAge")),
                                      walkInFieldEnabled(form_, QStringLiteral("childWishlist")),
                                      form_.allowMultiple);
        // The return chain holds a fixed list of inputs and has to be rebuilt when cards come or
        // go.
        connect(children_, &ChildrenBlock::cardsChanged, this, &WalkInSheet::chainInputs);
        column->addWidget(children_);
    } else if (key == u"childWishlist" || key == u"childAge" || key == u"optin") {
        // Part of the children's cards, or of the second step.
    } else if (key == u"groupSize") {
        groupSize_ = new GroupSizeStepper(label);
        column->addWidget(labelledField(label, groupSize_));
    } else if (key == u"ageRange" || key == u"petType") {
        auto* choice = new ChoiceField(
            row.label, key == u"ageRange" ? ageRangeOptions() : form_.petTypeOptions);
        // Stored under the field's key, which is how entries() looks up the age range and the pet
        // type.
        choices_.insert(key, choice);
        column->addWidget(labelledField(label, choice));
    } else if (key == u"dateOfBirth") {
        column->addWidget(labelledField(label, addText(key, new TextField(tr("YYYY-MM-DD")))));
    } else if (key == u"email") {
        auto* part = labelledField(label, addText(key, new TextField({}, InputKind::email)));
        // The hint stands under the email row only, though the phone number satisfies the rule
        // just as well.
        if (form_.requireEmailOrPhone) {
            auto* hint = new ThemedLabel(tr("At least one of email or phone is required"),
                                         TextRole::text, fonts::sized(12));
            hint->setColor(systemColor(SystemColor::orange));
            hint->setWordWrap(true);
            part->layout()->addWidget(hint);
        }
        column->addWidget(part);
    } else if (key == u"phone") {
        column->addWidget(labelledField(label, addText(key, new TextField({}, InputKind::phone))));
    } else if (key == u"orderText") {
        auto* notes = new TextArea({}, 2);
        // Entered by hand, as addText takes only a TextField and this is a TextArea.
        inputs_.insert(key, notes);
        column->addWidget(labelledField(label, notes));
    } else {
        // Keys without a branch of their own, such as postalCode or petName, get a plain text
        // input. walkInBody has to name such a key for its text to be sent.
        column->addWidget(labelledField(label, addText(key, new TextField)));
    }
}

void WalkInSheet::buildName(const FormField& row, QVBoxLayout* column)
{
    const QString label = row.displayLabel();
    // The same flag decides in validateWalkIn and walkInBody whether "first" and "last" or
    // "fullname" is read, so these keys must match theirs.
    if (form_.firstAndLast) {
        auto* first = addText(QStringLiteral("first"), new TextField(tr("First")));
        auto* last = addText(QStringLiteral("last"), new TextField(tr("Last")));
        auto* names = new QHBoxLayout;
        names->setSpacing(10);
        names->addWidget(first, 1);
        names->addWidget(last, 1);
        // No single input is named by the shared label; each gets its own accessible name below,
        // so a screen reader can tell them apart.
        column->addWidget(labelledField(label, names, nullptr));
        first->setAccessibleName(label + tr(" (First)"));
        last->setAccessibleName(label + tr(" (Last)"));
        setInitialFocus(first);
    } else {
        auto* full = addText(QStringLiteral("fullname"), new TextField(tr("Full Name")));
        column->addWidget(labelledField(label, full));
        setInitialFocus(full);
    }
    // In any other mode there is neither a code input nor a Generate button.
    if (form_.photoCodeMode != u"manual" && form_.photoCodeMode != u"auto+manual") {
        return;
    }
    // "manual" makes the code required and offers no Generate button; "auto+manual" makes it
    // optional and adds the button.
    const bool manual = form_.photoCodeMode == u"manual";
    const QString codeLabel = manual ? tr("Photo Code *") : tr("Photo Code (optional)");
    auto* code = addText(QStringLiteral("code"), new TextField({}, InputKind::code));
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    codeRow->addWidget(code, 1);
    if (!manual) {
        generate_ = new Button(tr("Generate"), Button::Kind::filled);
        codeRow->addWidget(generate_);
        connect(generate_, &QAbstractButton::clicked, this,
                [this] { detach(generateCode(), "a generated photo code"); });
    }
    column->addWidget(labelledField(codeLabel, codeRow, code));
}

void WalkInSheet::buildCustom(const FormField& field, QVBoxLayout* column)
{
    const QString label = field.displayLabel();
    if (field.type == u"select") {
        auto* choice = new ChoiceField(field.label, field.options);
        // The prefix keeps a custom field named "email", say, apart from the standard input of
        // that name.
        choices_.insert(QStringLiteral("custom:") + field.field, choice);
        connect(choice, &ChoiceField::chosen, this,
                [this, key = field.field](const std::optional<QString>& value) {
                    // A repeated choice overwrites its entry, so each key is held once and keeps
                    // its place. Clearing stores an empty text, which walkInBody leaves out.
                    for (auto& [k, v] : customSelections_) {
                        if (k == key) {
                            v = value.value_or(QString());
                            return;
                        }
                    }
                    customSelections_.append({key, value.value_or(QString())});
                });
        column->addWidget(labelledField(label, choice));
        return;
    }
    const QString key = QStringLiteral("custom:") + field.field;
    // A second text field under the same key is dropped: the map holds one input per key, and the
    // earlier one would lose its entry.
    if (inputs_.contains(key)) {
        return;
    }
    column->addWidget(labelledField(label, addText(key, new TextField)));
}

WalkInEntries WalkInSheet::entries() const
{
    WalkInEntries e;
    // Custom text values are gathered in the order the form shows them.
    QList<QWidget*> shown;
    // There is no form until load() has finished, and the texts then stay empty.
    if (formPart_) {
        // The walk goes by layout and not by visibility, so the form is still read in full while
        // the opt-in step hides it.
        collectFocusable(formPart_->layout(), shown);
    }
    for (QWidget* w : shown) {
        // Widgets not in the map, such as buttons, give an empty key and are skipped. The
        // children's inputs come from their block below.
        const QString key = inputs_.key(w);
        if (!key.isEmpty()) {
            e.texts.append({key, textOf(w)});
        }
    }
    if (children_) {
        e.children = children_->entries();
    }
    // A form without the stepper counts as a group of one.
    e.groupSize = groupSize_ ? groupSize_->value() : 1;
    if (const ChoiceField* c = choice(QStringLiteral("ageRange"))) {
        e.ageRange = c->value();
    }
    if (const ChoiceField* c = choice(QStringLiteral("petType"))) {
        e.petType = c->value();
    }
    e.customSelections = customSelections_;
    e.optInAnswers = optInAnswers_;
    e.dataDeclined = dataDeclined_;
    return e;
}

// Brings the widgets in line with the state flags. It changes no flag itself, so it can be called
// at any time, also before the form is built.
void WalkInSheet::render()
{
    spinner_->setVisible(loading_);
    buttons_->setVisible(!loading_);
    if (formPart_) {
        formPart_->setVisible(!showOptIns_);
    }
    if (optInStep_) {
        optInStep_->setVisible(showOptIns_);
    }
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));
    declined_->setVisible(error_ == emailOrPhoneRequired && form_.allowRequiredOverride &&
                          !showOptIns_);
    cancel_->setText(showOptIns_ ? tr("Back") : walkInCancelText(form_));
    // True only on the form step with opt-ins still to come, which makes the button read
    // "Continue".
    submit_->setText(walkInSubmitText(form_, mode_, !showOptIns_ && !optInAnswers_.isEmpty()));
    submit_->setBusy(submitting_);
    // This stops clicks during a request. Return doesn't go through the button, so submitPressed
    // checks the flag as well.
    submit_->setEnabled(!submitting_);
    if (error_) {
        errorLabel_->setAccessibleName(*error_);
    }
}

// Stores the error and arranges the scrolling, but doesn't touch the label: the caller has to call
// render() afterwards.
void WalkInSheet::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    if (!error_) {
        return;
    }
    // A long form scrolls: bring the message and the buttons under it into view,
    // now and once more when the line has made the form taller.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The nearest enclosing scroll area is used and the search ends there. Without one,
        // nothing needs scrolling.
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            const QPointer<QScrollArea> area(scroll);
            const auto reveal = [this, area] {
                // This runs later, when the area may be gone or the error already cleared.
                if (area && error_) {
                    // The error line comes second so that it wins if the view is too small for
                    // both.
                    area->ensureWidgetVisible(buttons_, 0, 0);
                    area->ensureWidgetVisible(errorLabel_, 0, 8);
                }
            };
            // Shared with the handler so that it can disconnect itself: it runs for one change of
            // range and leaves later scrolling alone.
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                            [reveal, once] {
                                QObject::disconnect(*once);
                                reveal();
                            });
            // A zero timer fires after control returns to the event loop, by which time the
            // caller's render() has shown the text.
            QTimer::singleShot(0, this, reveal);
            return;
        }
    }
}

QList<QWidget*> WalkInSheet::focusOrder() const
{
    QList<QWidget*> order;
    collectFocusable(column_, order);
    // Both are taken out before they are added again, so each appears once, at the end, whatever
    // the walk over the layout found.
    order.removeAll(cancel_);
    order.removeAll(submit_);
    order.append({cancel_, submit_});
    return order;
}

void WalkInSheet::chainInputs()
{
    QList<QWidget*> inputs;
    for (QWidget* w : focusOrder()) {
        // Only text inputs take part in the chain; steppers, choices and buttons are left out.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            inputs.append(w);
        }
    }
    returnChain_->setInputs(inputs);
}

bool WalkInSheet::focusNextPrevChild(bool next)
{
    // Tab follows the form as laid out, children's cards added later included,
    // round and round within the sheet.
    QList<QWidget*> order;
    for (QWidget* w : focusOrder()) {
        // Leaves out the controls of the step that is hidden, and the submit button while it is
        // busy.
        if (w->isVisibleTo(this) && w->isEnabled()) {
            order.append(w);
        }
    }
    if (order.isEmpty()) {
        // With nothing to go to, the base class decides where the focus moves.
        return Sheet::focusNextPrevChild(next);
    }
    const qsizetype at = order.indexOf(focusWidget());
    const qsizetype count = order.size();
    // The remainder wraps both ways. With 5 controls, forward from 4 gives 5 % 5 = 0 and back from
    // 0 gives 4 % 5 = 4. If the focus is outside the list, it enters at the first or the last
    // control.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    order.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void WalkInSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Text inputs move on by themselves; the opt-in step's checkboxes leave
        // Return to the sheet.
        detach(submitPressed(), "a walk-in's submit");
        event->accept();
        return;
    }
    Sheet::keyPressEvent(event);
}

QCoro::Task<> WalkInSheet::submitPressed()
{
    // Return, the buttons and the return chain all arrive here, so this check keeps a second press
    // from creating the guest twice.
    if (loading_ || submitting_) {
        co_return;
    }
    // The old message goes first, so a press that passes the checks doesn't leave it standing.
    setError(std::nullopt);
    const WalkInVerdict verdict = validateWalkIn(form_, entries(), showOptIns_);
    switch (verdict.next) {
    case WalkInVerdict::Next::error:
        setError(verdict.error);
        render();
        co_return;
    case WalkInVerdict::Next::showOptIns:
        showOptIns_ = true;
        render();
        if (optInStep_ && !optInStep_->boxes().isEmpty()) {
            // The form that had the focus is now hidden, so the first checkbox takes it.
            optInStep_->boxes().first()->setFocus(Qt::OtherFocusReason);
        }
        co_return;
    case WalkInVerdict::Next::submit:
        break;
    }
    co_await submit();
}

QCoro::Task<> WalkInSheet::submit()
{
    // Set before the first wait, so that a press during the request is turned away.
    submitting_ = true;
    render();
    // Fixed before the wait: later edits don't change what is sent, and bookingFound reuses the
    // same body.
    const Json body = walkInBody(form_, entries());
    const QPointer self(this);
    const std::shared_ptr<Backend> api = state_.api();
    // Read while the sheet surely exists, as is everything else createByMode needs.
    const bool autoCheckin = state_.config().autoCheckinWalkins;
    QCoro::Task<Created> creating = createByMode(api, mode_, autoCheckin, body);
    const Created created = co_await std::move(creating);
    if (!self) {
        co_return;
    }
    if (created.found) {
        QCoro::Task<> prompting = bookingFound(*created.found, body);
        co_await std::move(prompting);
        co_return;
    }
    finishWith(created.registration);
}

QCoro::Task<> WalkInSheet::bookingFound(BookingFoundException found, Json body)
{
    // The request is over while the person decides, so the busy look is lifted until a choice is
    // made.
    submitting_ = false;
    render();
    const bool kiosk = state_.stationType() == StationType::kiosk;
    const QPointer self(this);
    QCoro::Task<std::optional<BookingFoundChoice>> asking = askBookingFound(this, found, kiosk);
    const std::optional<BookingFoundChoice> choice = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    if (!choice) {
        // Closing the prompt without a choice ends the visit at a kiosk. Elsewhere the filled-in
        // form stays open.
        if (kiosk) {
            dismiss();
        }
        co_return;
    }
    submitting_ = true;
    render();
    const std::shared_ptr<Backend> api = state_.api();
    if (const auto* checkIn = std::get_if<CheckInFoundBooking>(&*choice)) {
        const FoundBooking booking = checkIn->booking;
        // Stays false when there is no backend, when the call throws and when it reports a
        // refusal, so all three end in the same message.
        bool done = false;
        if (api) {
            try {
                done = co_await api->checkInBooking(booking, mode_ == WalkInMode::capture);
            } catch (const std::exception&) {
                // Reported below like a refusal.
            }
        }
        if (!self) {
            co_return;
        }
        if (done) {
            // The state is refreshed before closing. No registration was created, so the sheet
            // closes through dismiss() and not finish().
            refreshState();
            dismiss();
            co_return;
        }
        submitting_ = false;
        // Back to the form step, where the error appears above the guest's entries.
        showOptIns_ = false;
        setError(tr("Could not check in their booking"));
        render();
        co_return;
    }
    // The other choice is to register all the same: the first body is sent again, marked with the
    // station that overrides the booking.
    const Json again = BookingFoundException::overrideBody(body, overrideStationName(mode_));
    const bool autoCheckin = state_.config().autoCheckinWalkins;
    QCoro::Task<Created> creating = createByMode(api, mode_, autoCheckin, again);
    const Created created = co_await std::move(creating);
    if (!self) {
        co_return;
    }
    // A booking found on this second try doesn't prompt again. It leaves no registration and is
    // reported as a failure.
    finishWith(created.registration);
}

void WalkInSheet::finishWith(std::optional<Registration> registration)
{
    if (!registration) {
        submitting_ = false;
        // A failure from the opt-in step also returns to the form, with entries and answers kept
        // for another try.
        showOptIns_ = false;
        setError(tr("Could not create registration"));
        render();
        return;
    }
    refreshState();
    // submitting_ stays true on success, so further presses do nothing while the sheet closes.
    finish<Registration>(*registration);
}

void WalkInSheet::refreshState()
{
    // Invalidated before the load starts. The load is detached, so the sheet can close without
    // waiting for it.
    state_.invalidateAllTimeRegistrations();
    detach(state_.loadData(), "the refresh after a walk-in");
}

QCoro::Task<> WalkInSheet::generateCode()
{
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    const QPointer self(this);
    std::optional<QString> code;
    try {
        code = co_await api->getNextCode();
    } catch (const std::exception&) {
        // The input stays as it is.
    }
    // The sheet is checked first, since the next step uses its members. No code or an empty one
    // leaves the typed text as it is.
    if (!self || !code || code->isEmpty()) {
        co_return;
    }
    if (auto* field = qobject_cast<TextField*>(input(QStringLiteral("code")))) {
        // Replaces whatever was typed; the code can still be edited before submitting.
        field->setText(*code);
    }
}

}  // namespace vorn
