/*
 * Builds the form for a walk-in guest and saves it to the store. Whether entry_ holds a value
 * decides the wording, the starting values and whether submit() updates or adds. The texts live in
 * the inputs and the group size in groupSize_; values() gathers both for applyVisibility() and
 * submit(). The constructor depends on its order: the optional parts start hidden, the inputs are
 * filled, and only then does applyVisibility() reveal the parts that are turned on or hold
 * something.
 */
#include "screens/standalone/walk_in_form_sheet.h"

#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/return_chain.h"
#include "kit/sheet_body.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "platform/preferences.h"
#include "services/standalone_store.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The capitals are for the eye only; addField() gives the input the label as written for its
// accessible name.
ThemedLabel* fieldLabel(const QString& text)
{
    return new ThemedLabel(text.toUpper(), TextRole::secondary, fonts::sized(13, QFont::DemiBold));
}

}  // namespace

// The parameter entry is moved from in the initializers, so the code below reads entry_. Members
// are initialised in the order the header declares them, and submit_ picks its text from entry_,
// so entry_ has to stay declared before it.
WalkInFormSheet::WalkInFormSheet(StandaloneStore& store, std::optional<StandaloneEntry> entry,
                                 QWidget* parent)
    : Sheet(parent),
      store_(store),
      entry_(std::move(entry)),
      name_(new TextField(tr("Guest name"))),
      email_(new TextField(tr("guest@example.com"), InputKind::email)),
      phone_(new TextField(tr("(555) 555-0123"), InputKind::phone)),
      notes_(new TextArea({}, 2)),
      stepper_(new QWidget),
      smaller_(new IconButton(icons::remove, tr("Smaller group"))),
      size_(new ThemedLabel({}, TextRole::text, fonts::sized(20, QFont::DemiBold))),
      larger_(new IconButton(icons::add, tr("Larger group"))),
      error_(new ThemedLabel({}, TextRole::text, fonts::sized(14))),
      cancel_(new Button(tr("Cancel"), Button::Kind::tinted)),
      submit_(new Button(entry_ ? tr("Save") : tr("Add")))
{
    auto* body = new SheetBody;
    auto* title = new ThemedLabel(entry_ ? tr("Edit Walk-In") : tr("Add Walk-In"),
                                  TextRole::heading, fonts::sized(22, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    body->addPart(title);
    body->addSpacing(4);

    auto* stepper = new QHBoxLayout(stepper_);
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(8);
    size_->setAlignment(Qt::AlignCenter);
    size_->setMinimumWidth(48);
    stepper->addWidget(smaller_);
    stepper->addWidget(size_);
    stepper->addWidget(larger_);
    stepper->addStretch(1);

    body->addPart(addField(tr("Name *"), name_));
    emailPart_ = addField(tr("Email"), email_);
    phonePart_ = addField(tr("Phone"), phone_);
    groupSizePart_ = addField(tr("Group Size"), stepper_);
    notesPart_ = addField(tr("Notes"), notes_);
    // Each part starts hidden because applyVisibility() can only show parts.
    for (QWidget* part : {emailPart_, phonePart_, groupSizePart_, notesPart_}) {
        part->hide();
        body->addPart(part);
    }

    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->hide();
    body->addPart(error_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(submit_, 1);
    body->addSpacing(4);
    body->addPart(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);

    if (entry_) {
        // The inputs must be filled before applyVisibility() reads them back: a guest with a phone
        // number then gets the phone input even when the settings turn it off.
        const WalkInFormValues start = walkInFormValues(*entry_);
        name_->setText(start.name);
        email_->setText(start.email);
        phone_->setText(start.phone);
        notes_->setText(start.notes);
        groupSize_ = std::max<qint64>(1, start.groupSize);
    } else {
        setInitialFocus(name_);
    }
    // Needed for a new guest too: it writes the number into the label, which starts empty, and
    // disables the minus button at 1.
    setGroupSize(groupSize_);
    applyVisibility();

    connect(smaller_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ - 1); });
    connect(larger_, &QAbstractButton::clicked, this, [this] { setGroupSize(groupSize_ + 1); });
    connect(cancel_, &QAbstractButton::clicked, this, &Sheet::dismiss);
    connect(submit_, &QAbstractButton::clicked, this, [this] { submit(); });
    // Return moves on to the next input shown and submits from the last one.
    auto* chain = new ReturnChain([this] { submit(); }, this);
    // The stepper takes no typed text and is left out, so Return goes from the phone to the notes.
    chain->setInputs({name_, email_, phone_, notes_});
    // Tab follows the form from top to bottom, the buttons last.
    QWidget* order[] = {name_, email_, phone_, smaller_, larger_, notes_, cancel_, submit_};
    // Starts at 1 because each step links an entry to the one before it. setTabOrder() needs both
    // widgets in the same window, so this runs once the form is put together.
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // An input turned on in the settings while the form is open appears right away.
    connect(&store_, &StandaloneStore::changed, this, &WalkInFormSheet::applyVisibility);
    // The label keeps the colour value it was given, so a change between the light and dark look
    // has to set it again; the call below sets it the first time.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { error_->setColor(systemColor(SystemColor::red)); });
    error_->setColor(systemColor(SystemColor::red));
}

// Wraps label and input in one widget so that they are shown and hidden together. The part has no
// parent until the caller adds it to the body.
QWidget* WalkInFormSheet::addField(const QString& label, QWidget* input)
{
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(fieldLabel(label));
    layout->addWidget(input);
    input->setAccessibleName(label);
    return part;
}

// Climbs from the input to the sheet, so hiding the part around it is enough for a false.
// isHidden() tells whether a widget was itself hidden, so the answer does not depend on the sheet
// being on screen yet.
bool WalkInFormSheet::shows(const QWidget* input) const
{
    for (const QWidget* w = input; w && w != this; w = w->parentWidget()) {
        if (w->isHidden()) {
            return false;
        }
    }
    return true;
}

WalkInFormValues WalkInFormSheet::values() const
{
    return {name_->text(), email_->text(), phone_->text(), groupSize_, notes_->text()};
}

void WalkInFormSheet::applyVisibility()
{
    const WalkInFormVisibility v = walkInFormVisibility(store_.fields(), values());
    // Parts are only ever shown here, never hidden again: an input must not
    // vanish under the cursor of someone clearing it.
    for (const auto& [part, visible] : {std::pair{emailPart_, v.email},
                                        {phonePart_, v.phone},
                                        {groupSizePart_, v.groupSize},
                                        {notesPart_, v.notes}}) {
        if (visible) {
            part->show();
        }
    }
}

void WalkInFormSheet::setGroupSize(qint64 size)
{
    // Pressing minus at 1 asks for 0 and stays at 1. The minus button is enabled from 2 on.
    groupSize_ = std::max<qint64>(1, size);
    size_->setText(QString::number(groupSize_));
    size_->setAccessibleName(tr("Group Size %1").arg(groupSize_));
    smaller_->setEnabled(groupSize_ >= 2);
}

QCoro::Task<> WalkInFormSheet::submit()
{
    // The button and the Return key both lead here, and a save can still be waiting for the store;
    // a second call would add the guest twice.
    if (submitting_) {
        co_return;
    }
    const std::optional<StandaloneGuest> guest = walkInGuest(values());
    if (!guest) {
        error_->setText(tr("Name is required"));
        error_->show();
        co_return;
    }
    // Set only once the name has passed, so that after the message above the form can be corrected
    // and submitted again.
    submitting_ = true;
    submit_->setBusy(true);
    // The sheet may be destroyed while the store works. The pointer and the guest live in the
    // coroutine, so both outlast the sheet.
    QPointer self(this);
    try {
        if (entry_) {
            // The id comes from the entry the form was opened with; the form itself supplies only
            // the details.
            co_await store_.update(entry_->id, *guest);
        } else {
            co_await store_.add(*guest);
        }
    } catch (const PreferencesWriteError&) {
        // The store changed the list before the write failed, so the guest is
        // shown; staying open would only invite adding them twice. The next
        // change writes the whole queue again.
    }
    if (!self) {
        co_return;
    }
    // A failed write arrives here as well and ends the sheet just like a successful save.
    finish(true);
}

}  // namespace vorn
