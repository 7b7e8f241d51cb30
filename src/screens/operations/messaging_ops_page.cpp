/*
 * Lets the user find a customer, choose a message and send it, as coroutines around one model. The
 * capability answer opens the gate to the search section; the message section appears once a
 * result row is selected. Handlers change model_ and call render(), which redraws the widgets from
 * it. The busy flags in the model keep a second search or send from starting. The page may be gone
 * after a wait, so a QPointer is tested before members are used again.
 */
#include "screens/operations/messaging_ops_page.h"

#include "kit/action_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/text_field.h"
#include "kit/themed_list_section.h"
#include "screens/operations/ops_rows.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/backend_errors.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QHBoxLayout>

#include <memory>

namespace vorn {

namespace {

// Wraps a layout in a widget so that it can be added as a section row. Adding the layout also
// gives the widgets already in it to the holder as children.
QWidget* padded(QLayout* content)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addLayout(content);
    return holder;
}

// One action for each kind, in the order of messageKinds(), so that pickKind() can use the answer
// as an index into that list.
QList<ModalAction> kindActions(const QString& current)
{
    QList<ModalAction> actions;
    for (const MessageKind& kind : messageKinds()) {
        actions.append({kind.label, ActionStyle::normal, kind.kind == current});
    }
    return actions;
}

QList<ModalAction> minuteActions(const QList<qint64>& choices, qint64 current)
{
    QList<ModalAction> actions;
    for (qint64 minutes : choices) {
        actions.append({minutesChoiceLabel(minutes), ActionStyle::normal, minutes == current});
    }
    return actions;
}

// send() goes ahead on the answer 1, the place of Send here; the order of the two must not change
// without it.
QList<ModalAction> confirmActions()
{
    return {{QObject::tr("Cancel"), ActionStyle::cancel},
            {QObject::tr("Send"), ActionStyle::normal, true}};
}

}  // namespace

MessagingOpsPage::MessagingOpsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Messaging Ops"), parent),
      state_(state),
      progress_(pageProgress()),
      capabilitiesErrorSection_(new ThemedListSection),
      capabilitiesError_(new StatusLine),
      warning_(new WarningSection),
      findSection_(new ThemedListSection(tr("Find Customer"))),
      searchField_(new TextField(tr("Name, code, email, or phone"))),
      searchButton_(new Button(tr("Search"), Button::Kind::tinted)),
      searchNote_(new StatusLine),
      messageSection_(new ThemedListSection(tr("Message"))),
      typeRow_(new ListRow(tr("Type"))),
      byRow_(new ListRow(tr("By"))),
      sendResult_(new StatusLine),
      sendButton_(new Button(tr("Send Message")))
{
    bar()->addBackButton();
    addSection(progress_);
    capabilitiesErrorSection_->addRow(capabilitiesError_);
    addSection(capabilitiesErrorSection_);
    addSection(warning_);

    searchField_->setAccessibleName(tr("Find customer"));
    searchField_->setClearButtonEnabled(true);
    searchField_->setInputMethodHints(searchField_->inputMethodHints() | Qt::ImhNoPredictiveText |
                                      Qt::ImhNoAutoUppercase);
    searchButton_->setIcon(icons::search);
    auto* input = new QHBoxLayout;
    input->setSpacing(12);
    input->addWidget(searchField_, 1);
    input->addWidget(searchButton_);
    findSection_->addRow(padded(input));
    findSection_->addRow(searchNote_);
    addSection(findSection_);

    typeRow_->setAccessory(ListRow::Accessory::chevron);
    messageSection_->addRow(typeRow_);
    byRow_->setAccessory(ListRow::Accessory::chevron);
    messageSection_->addRow(byRow_);
    messageSection_->addRow(sendResult_);
    sendButton_->setTint(systemColor(SystemColor::blue));
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(sendButton_);
    messageSection_->addRow(padded(sendRow));
    addSection(messageSection_);

    // Return in the field and the button start the same search. Disabling the button does not stop
    // Return, so search() tests the busy flag itself.
    connect(searchField_, &QLineEdit::returnPressed, this,
            [this] { detach(search(), "searching for a customer"); });
    connect(searchButton_, &QAbstractButton::clicked, this,
            [this] { detach(search(), "searching for a customer"); });
    connect(typeRow_, &QAbstractButton::clicked, this,
            [this] { detach(pickKind(), "picking the message type"); });
    connect(byRow_, &QAbstractButton::clicked, this,
            [this] { detach(pickMinutes(), "picking the minutes"); });
    connect(sendButton_, &QAbstractButton::clicked, this,
            [this] { detach(send(), "sending a customer message"); });
    // Row icons and note colours are looked up while rendering, so a new palette needs another
    // render to show.
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] { render(); });

    render();
    // Comes last because the task runs at once up to its first wait and renders on the way, which
    // needs the finished rows.
    detach(loadCapabilities(), "checking the operations capabilities");
}

// A BackendError is turned into a default answer and handled like a real one, while a JsonError
// leaves the optional empty and shows as unreadable. In that second case the minutes and their
// choices stay as they were.
QCoro::Task<> MessagingOpsPage::loadCapabilities()
{
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    model_.capabilities = {};
    render();
    QPointer self(this);
    std::optional<OperationsCapabilities> answer;
    try {
        QCoro::Task<OperationsCapabilities> asking = api->getOperationsCapabilities();
        answer = co_await std::move(asking);
    } catch (const JsonError&) {
    } catch (const BackendError&) {
        answer = OperationsCapabilities{};
    }
    if (!self) {
        co_return;
    }
    if (answer) {
        applyCapabilities(model_, *answer);
    } else {
        model_.capabilities = unreadableCapabilities();
    }
    render();
}

// Searches the registrations held by the app state rather than asking the Core for matches: it
// makes sure the all-time list is loaded, waits for a load already running, then filters. A blank
// query is ignored and leaves the earlier results standing.
QCoro::Task<> MessagingOpsPage::search()
{
    const QString query = searchField_->text().trimmed();
    if (query.isEmpty() || model_.searching) {
        co_return;
    }
    startSearch(model_);
    render();
    QPointer self(this);
    co_await state_.ensureAllTimeRegistrationsLoaded();
    if (!self) {
        co_return;
    }
    // A load started elsewhere (the station's search) answers this search too.
    const QDeadlineTimer limit(state_.timings().requestLimit);
    // Wakes on each change of the app state and at the latest after 200 ms, so the deadline is
    // noticed even when no signal comes. The page is tested inside the loop because the loop
    // condition reads state_, a member.
    while (state_.allTimeLoading() && !limit.hasExpired()) {
        auto changed = qCoro(&state_, &AppState::changed, std::chrono::milliseconds(200));
        co_await std::move(changed);
        if (!self) {
            co_return;
        }
    }
    // The list is absent only when it could never be read: that is no "no match".
    const std::optional<QList<Registration>> all = state_.feed().data().allTimeList;
    // A wait that ran out still uses whatever list is there; only a missing one counts as a
    // failure.
    if (all) {
        applySearch(model_, *all, query);
    } else {
        failSearch(model_);
    }
    render();
}

QCoro::Task<> MessagingOpsPage::pickKind()
{
    QPointer self(this);
    QCoro::Task<std::optional<int>> asking =
        ActionSheet::show(this, tr("Message Type"), {}, kindActions(model_.kind));
    const std::optional<int> choice = co_await std::move(asking);
    const QList<MessageKind> kinds = messageKinds();
    // A dismissed sheet gives no choice, and the range test keeps the index within the list before
    // it is used.
    if (!self || !choice || *choice < 0 || *choice >= kinds.size()) {
        co_return;
    }
    model_.kind = kinds[*choice].kind;
    render();
}

QCoro::Task<> MessagingOpsPage::pickMinutes()
{
    QPointer self(this);
    // Copied before the sheet opens, because a new capability answer can replace the model's
    // choices while it is up. The index then still refers to the minutes the user saw.
    const QList<qint64> choices = model_.minuteChoices;
    QCoro::Task<std::optional<int>> asking = ActionSheet::show(
        this, tr("By How Many Minutes"), {}, minuteActions(choices, model_.minutes));
    const std::optional<int> choice = co_await std::move(asking);
    if (!self || !choice || *choice < 0 || *choice >= choices.size()) {
        co_return;
    }
    model_.minutes = choices[*choice];
    render();
}

// Asks for confirmation, then sends. A refusal from the Core arrives as an answer with its error
// flag set and goes to applySendResult(); only a missing or unreadable answer reaches failSend().
QCoro::Task<> MessagingOpsPage::send()
{
    const std::shared_ptr<Backend> api = state_.api();
    if (!sendEnabled(model_) || confirming_ || !api) {
        co_return;
    }
    QPointer self(this);
    // The model's sending flag is not set until the user agrees, so this one keeps a second dialog
    // from opening meanwhile.
    confirming_ = true;
    QCoro::Task<std::optional<int>> asking =
        Dialog::show(this, tr("Send Message?"), sendConfirmationText(model_), confirmActions());
    const std::optional<int> choice = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    confirming_ = false;
    // Testing again also guards the dereference of the selection below: a search started meanwhile
    // clears it, and sendEnabled() is then false.
    if (choice != 1 || !sendEnabled(model_)) {
        co_return;
    }
    // Read after the test with no wait in between, so the three values come from one state of the
    // model.
    const QString kind = model_.kind;
    const qint64 minutes = minutesToSend(kind, model_.minutes);
    const QString syncId = model_.selected->syncId;
    startSending(model_);
    render();
    std::optional<NotificationResult> answer;
    try {
        QCoro::Task<NotificationResult> sending =
            api->sendPersonNotification(kind, minutes, syncId);
        answer = co_await std::move(sending);
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    if (!self) {
        co_return;
    }
    if (answer) {
        applySendResult(model_, *answer);
    } else {
        failSend(model_);
    }
    render();
}

void MessagingOpsPage::toggle(const CustomerEntry& entry)
{
    // The message on its way goes to the customer it was meant for; its outcome
    // belongs beside them.
    if (model_.sending) {
        return;
    }
    toggleCustomer(model_, entry);
    render();
}

// Derives each visible part from the model and may be called at any time. Sections are switched
// first; their contents are filled in only when the gate is ready, as they are hidden otherwise.
void MessagingOpsPage::render()
{
    const OpsGate gate = opsGate(model_.capabilities);
    progress_->setVisible(gate == OpsGate::loading);
    capabilitiesErrorSection_->setVisible(gate == OpsGate::error);
    if (model_.capabilities.error) {
        showError(capabilitiesError_, *model_.capabilities.error);
    }
    const OpsWarning warning = messagingWarning(gate);
    warning_->setVisible(!warning.title.isEmpty());
    warning_->set(warning);
    const bool ready = gate == OpsGate::ready;
    findSection_->setVisible(ready);
    messageSection_->setVisible(ready && model_.selected.has_value());
    if (!ready) {
        return;
    }

    searchButton_->setIconSpinning(model_.searching);
    searchButton_->setEnabled(!model_.searching);
    searchNote_->setVisible(model_.searchNote.has_value());
    if (model_.searchNote) {
        searchNote_->set(icons::priorityHigh, systemColor(SystemColor::orange), *model_.searchNote);
    }
    renderResults();

    typeRow_->setValue(kindLabel(model_.kind));
    // Hidden for "ready", which has no minutes. The chosen number stays in the model and is back
    // when the kind changes to "behind" or "ahead".
    byRow_->setVisible(kindTakesMinutes(model_.kind));
    byRow_->setValue(minutesValue(model_.minutes));
    sendResult_->setVisible(model_.sendResult.has_value());
    if (model_.sendResult) {
        if (model_.sendIsError) {
            showError(sendResult_, *model_.sendResult);
        } else {
            showSuccess(sendResult_, *model_.sendResult);
        }
    }
    sendButton_->setEnabled(sendEnabled(model_));
    sendButton_->setBusy(model_.sending);
}

// Rows are rebuilt only when the results differ from those last shown. Selecting a customer leaves
// the results alone, so the clicked row survives its own click and just gets a new icon and
// checkmark. shownResults_ and resultRows_ match index by index.
void MessagingOpsPage::renderResults()
{
    if (shownResults_ != model_.results) {
        for (ListRow* row : std::as_const(resultRows_)) {
            findSection_->removeRow(row);
        }
        resultRows_.clear();
        for (const CustomerEntry& entry : std::as_const(model_.results)) {
            auto* row = new ListRow(entry.name);
            row->setValue(customerDetail(entry));
            // The entry is captured by value, since the handler outlives the loop and a later
            // search replaces the model's results.
            connect(row, &QAbstractButton::clicked, this, [this, entry] { toggle(entry); });
            findSection_->addRow(row);
            resultRows_.append(row);
        }
        shownResults_ = model_.results;
    }
    for (int i = 0; i < shownResults_.size(); ++i) {
        // An empty selection equals no entry, so without one each row gets the plain look.
        const bool selected = model_.selected == shownResults_[i];
        ListRow* row = resultRows_[i];
        if (selected) {
            row->setIcon(icons::person, AppPalette::current().accent);
        } else {
            row->setIcon(icons::personOutline, systemColor(SystemColor::gray));
        }
        row->setAccessory(selected ? ListRow::Accessory::checkmark : ListRow::Accessory::none);
        row->setAccessoryColor(systemColor(SystemColor::blue));
        row->setAccessibleName(shownResults_[i].name);
        // Tells screen readers what the icon and checkmark show; unlike the first, an unselected
        // row adds nothing.
        row->setAccessibleDescription(customerDetail(shownResults_[i]) +
                                      (selected ? tr(", selected") : QString()));
    }
}

}  // namespace vorn
