/*
 * Runs the closure page as coroutines over one model: each waits for the Core or the user, updates
 * model_ and calls render(), which redraws the widgets from it. loadCapabilities() comes first;
 * its answer sets the gate that decides which sections show, and it goes on to loadBlocks() when
 * the model permits. declareClosure() has a customer message confirmed, sends the ticked blocks
 * and then reloads the list. A wait can outlast the page, so a QPointer is tested before members
 * are touched again.
 */
#include "screens/operations/emergency_ops_page.h"

#include "kit/action_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/spinner.h"
#include "kit/text_area.h"
#include "kit/themed_list_section.h"
#include "screens/operations/ops_rows.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/backend_errors.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>

#include <memory>

namespace vorn {

namespace {

// The sheet answers with the index of the chosen action, so the actions keep the order of
// model.reasons and none is skipped; pickReason() hands that index back to the model.
QList<ModalAction> reasonActions(const EmergencyOpsState& model)
{
    QList<ModalAction> actions;
    for (const ClosureReason& reason : model.reasons) {
        // The last field is true for the reason now chosen. A reason without a code takes part in
        // this comparison as an empty one.
        actions.append({reasonActionLabel(reason), ActionStyle::normal,
                        reason.code.value_or(QString()) == model.reasonCode});
    }
    return actions;
}

// declareClosure() takes the answer 1 as consent, which is the place of Declare Closure here.
// Swapping the two, or putting an action before them, would make another button send the closure.
QList<ModalAction> messageActions()
{
    return {{QObject::tr("Cancel"), ActionStyle::cancel},
            {QObject::tr("Declare Closure"), ActionStyle::destructive, true}};
}

}  // namespace

EmergencyOpsPage::EmergencyOpsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Emergency Ops"), parent),
      state_(state),
      progress_(pageProgress()),
      capabilitiesErrorSection_(new ThemedListSection),
      capabilitiesError_(new StatusLine),
      warning_(new WarningSection),
      blocksSection_(new ThemedListSection(
          tr("Close Schedule Blocks"),
          tr("Remaining bookings in closed blocks are cancelled and customers are notified. "
             "Payments are not changed here \u2014 each booking goes on the follow-up list in "
             "admin."))),
      loadingRow_(new ListRow(tr("Loading blocks\u2026"))),
      blocksError_(new StatusLine),
      emptyRow_(new ListRow(tr("No closeable blocks today"))),
      reasonRow_(new ListRow(tr("Reason"))),
      result_(new StatusLine),
      buttonsRow_(new QWidget),
      close_(new Button(closeButtonText(0))),
      refresh_(new IconButton(icons::refresh, tr("Refresh blocks")))
{
    bar()->addBackButton();
    addSection(progress_);
    capabilitiesErrorSection_->addRow(capabilitiesError_);
    addSection(capabilitiesErrorSection_);
    addSection(warning_);

    // The loading, error and empty rows hold places 0, 1 and 2 of the section for good.
    // renderBlockRows() inserts the blocks from place 3, ahead of the reason row, so a row added
    // among these would shift that number.
    loadingRow_->setInteractive(false);
    loadingRow_->setTrailingWidget(new Spinner(18));
    blocksSection_->addRow(loadingRow_);
    blocksSection_->addRow(blocksError_);
    emptyRow_->setInteractive(false);
    blocksSection_->addRow(emptyRow_);
    reasonRow_->setAccessory(ListRow::Accessory::chevron);
    blocksSection_->addRow(reasonRow_);
    blocksSection_->addRow(result_);
    auto* buttons = new QHBoxLayout(buttonsRow_);
    buttons->setContentsMargins(16, 8, 16, 8);
    buttons->setSpacing(12);
    // The stretch of 1 gives the close button the spare width; the refresh button, with 0, keeps
    // its own size at the right.
    buttons->addWidget(close_, 1);
    buttons->addWidget(refresh_, 0, Qt::AlignRight);
    blocksSection_->addRow(buttonsRow_);
    addSection(blocksSection_);

    connect(reasonRow_, &QAbstractButton::clicked, this,
            [this] { detach(pickReason(), "picking the closure reason"); });
    connect(close_, &QAbstractButton::clicked, this,
            [this] { detach(declareClosure(), "declaring a closure"); });
    connect(refresh_, &QAbstractButton::clicked, this,
            [this] { detach(loadBlocks(), "loading the blocks"); });
    // Icons and tints are looked up while rendering, so a palette change reaches them only through
    // another render.
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] { render(); });

    render();
    // A QCoro task runs from the call up to its first suspension, and loadCapabilities() renders
    // before it waits. The rows must therefore be in place by now.
    detach(loadCapabilities(), "checking the operations capabilities");
}

// Two failures are kept apart: JsonError leaves the answer empty, which becomes
// unreadableCapabilities(), while BackendError fills in a default answer that passes through
// capabilitiesFrom() like a real one.
QCoro::Task<> EmergencyOpsPage::loadCapabilities()
{
    // The coroutine's own shared pointer keeps the backend alive across the wait, even if the app
    // state drops it meanwhile.
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    // Dropping the former answer puts the gate back where it was when the page was built, so a
    // repeated check shows no old rights while it waits.
    model_.capabilities = {};
    render();
    QPointer self(this);
    std::optional<OperationsCapabilities> answer;
    try {
        QCoro::Task<OperationsCapabilities> asking = api->getOperationsCapabilities();
        answer = co_await std::move(asking);
    } catch (const JsonError&) {
    } catch (const BackendError&) {
        // The Core client answers for an unreachable Core itself; anything else
        // that keeps the answer away means the same: not a manager device now.
        answer = OperationsCapabilities{};
    }
    if (!self) {
        co_return;
    }
    model_.capabilities = answer ? capabilitiesFrom(*answer) : unreadableCapabilities();
    render();
    if (mayLoadBlocks(model_)) {
        co_await loadBlocks();
    }
}

// Called after the capability check, by the refresh button and after a closure. An unreadable
// answer and a failed request both leave the optional empty and end in failBlocks(); there is no
// separate text for either.
QCoro::Task<> EmergencyOpsPage::loadBlocks()
{
    const std::shared_ptr<Backend> api = state_.api();
    // loadingBlocks keeps a second load from starting beside the first: the later call returns at
    // once and the running one delivers the list.
    if (!api || model_.loadingBlocks) {
        co_return;
    }
    startLoadingBlocks(model_);
    render();
    QPointer self(this);
    std::optional<OperationsBlocks> answer;
    try {
        QCoro::Task<OperationsBlocks> asking = api->getOperationsBlocks();
        answer = co_await std::move(asking);
    } catch (const JsonError&) {
    } catch (const BackendError&) {
    }
    if (!self) {
        co_return;
    }
    if (answer) {
        applyBlocks(model_, *answer);
    } else {
        failBlocks(model_);
    }
    render();
}

QCoro::Task<> EmergencyOpsPage::pickReason()
{
    if (model_.reasons.isEmpty()) {
        co_return;
    }
    QPointer self(this);
    QCoro::Task<std::optional<int>> asking =
        ActionSheet::show(this, tr("Closure Reason"), {}, reasonActions(model_));
    const std::optional<int> choice = co_await std::move(asking);
    if (!self || !choice) {
        co_return;
    }
    // The qualifier is needed: inside the class the plain name finds this member function, which
    // hides the model's function of the same name.
    vorn::pickReason(model_, *choice);
    render();
}

// Goes through two waits, first for the dialog and then for the Core. The conditions are tested
// before the dialog opens and again after it, because the model can change in between. Only a
// closure the Core accepted goes on to the reload; a failed one keeps the list and shows its
// result text.
QCoro::Task<> EmergencyOpsPage::declareClosure()
{
    const std::shared_ptr<Backend> api = state_.api();
    if (!closeEnabled(model_) || askingMessage_ || !api) {
        co_return;
    }
    QPointer self(this);
    // The input's text is kept as it is typed: the dialog owns the input and may
    // be gone by the time the choice comes back.
    auto typed = std::make_shared<QString>(model_.defaultMessage);
    auto* input = new TextArea(tr("We're sorry, your appointment has been cancelled."), 3);
    input->setAccessibleName(tr("Customer message"));
    input->setText(model_.defaultMessage);
    // The input is also the context object, so the connection ends with it. The lambda and the
    // coroutine share the string, which started as the default message, so an untouched input
    // yields that text.
    connect(input, &QPlainTextEdit::textChanged, input,
            [input, typed] { *typed = input->text(); });
    // startClosing() comes only after the answer, so until then this flag alone tells a second
    // click that a dialog is already up.
    askingMessage_ = true;
    QCoro::Task<std::optional<int>> asking =
        Dialog::show(this, tr("Customer Message"),
                     tr("This message will be sent to affected customers by email and text."),
                     messageActions(), input);
    const std::optional<int> choice = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    askingMessage_ = false;
    // A dismissed dialog gives an empty optional, which never equals 1, so it counts as Cancel.
    // customerMessage() may also return nothing for the typed text, and then nothing is sent.
    const std::optional<QString> message = choice == 1 ? customerMessage(*typed) : std::nullopt;
    // The ticks may have changed while the dialog was up (a reload); what is sent
    // is what is ticked now.
    if (!message || !closeEnabled(model_)) {
        co_return;
    }
    startClosing(model_);
    render();
    std::optional<ClosureResult> result;
    std::optional<QString> refusal;
    try {
        QCoro::Task<ClosureResult> closing =
            api->declareBlocksClosure(model_.selectedBlockIds, *message, model_.reasonCode);
        result = co_await std::move(closing);
    } catch (const MessageError& e) {
        // Only a MessageError carries a text to show. The other two leave refusal empty, and
        // failClosure() is told so. Handlers are tried in order, so this one has to stay ahead of
        // the more general BackendError.
        refusal = e.message();
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    if (!self) {
        co_return;
    }
    if (!result) {
        failClosure(model_, refusal);
        render();
        co_return;
    }
    applyClosure(model_, *result);
    render();
    co_await loadBlocks();
}

void EmergencyOpsPage::toggle(qint64 blockId)
{
    // The closure on its way was sent with the ticks as they were.
    if (model_.closing) {
        return;
    }
    toggleBlock(model_, blockId);
    render();
}

// Searches the blocks the rows were built from, not model_.blocks, so an index found here fits
// blockRows_ even before the next render.
ListRow* EmergencyOpsPage::blockRow(qint64 blockId) const
{
    for (int i = 0; i < shownBlocks_.size(); ++i) {
        if (shownBlocks_[i].blockId == blockId) {
            return blockRows_[i];
        }
    }
    return nullptr;
}

// Can be called at any time and as often as needed, since it reads the state and changes only
// widgets. Handlers therefore never touch a widget's visibility themselves; they change the model
// and call this.
void EmergencyOpsPage::render()
{
    const OpsGate gate = opsGate(model_.capabilities);
    progress_->setVisible(gate == OpsGate::loading);
    capabilitiesErrorSection_->setVisible(gate == OpsGate::error);
    if (model_.capabilities.error) {
        showError(capabilitiesError_, *model_.capabilities.error);
    }
    const OpsWarning warning = emergencyWarning(gate);
    warning_->setVisible(!warning.title.isEmpty());
    warning_->set(warning);
    blocksSection_->setVisible(gate == OpsGate::ready);
    // The rest belongs to the hidden section. It is brought up to date by the render that follows
    // a change of the gate to ready.
    if (gate != OpsGate::ready) {
        return;
    }

    const BlocksContent content = blocksContent(model_);
    const bool list = content == BlocksContent::list;
    loadingRow_->setVisible(content == BlocksContent::loading);
    blocksError_->setVisible(content == BlocksContent::error);
    if (model_.blocksError) {
        showError(blocksError_, *model_.blocksError);
    }
    emptyRow_->setVisible(content == BlocksContent::empty);
    emptyRow_->setIcon(icons::checkCircle, systemColor(SystemColor::green));
    renderBlockRows();
    for (ListRow* row : std::as_const(blockRows_)) {
        row->setVisible(list);
    }

    reasonRow_->setVisible(list && !model_.reasons.isEmpty());
    reasonRow_->setValue(reasonValue(model_));
    result_->setVisible(list && model_.resultText.has_value());
    if (model_.resultText) {
        if (model_.resultIsError) {
            showError(result_, *model_.resultText);
        } else {
            showSuccess(result_, *model_.resultText);
        }
    }
    // A list that could not be loaded can be asked for again from here.
    buttonsRow_->setVisible(list || content == BlocksContent::error);
    close_->setVisible(list);
    const qsizetype ticked = model_.selectedBlockIds.size();
    close_->setText(closeButtonText(ticked));
    close_->setTint(systemColor(ticked > 0 ? SystemColor::red : SystemColor::gray));
    close_->setEnabled(closeEnabled(model_));
    close_->setBusy(model_.closing);
    refresh_->setEnabled(!model_.loadingBlocks);
}

// Rebuilds the rows only when the blocks differ from those last shown; otherwise it just updates
// the ticks. A click that changes ticks alone thus keeps the very row that sent it. shownBlocks_
// and blockRows_ always match index by index.
void EmergencyOpsPage::renderBlockRows()
{
    if (shownBlocks_ != model_.blocks) {
        for (ListRow* row : std::as_const(blockRows_)) {
            blocksSection_->removeRow(row);
        }
        blockRows_.clear();
        // The block rows go after the loading, error and empty rows.
        int at = 3;
        // With two blocks the rows land at places 3 and 4 and the reason row moves on to 5.
        for (const OperationsBlock& block : std::as_const(model_.blocks)) {
            auto* row = new ListRow(block.label);
            row->setValue(bookingCountText(block.count));
            // The id is copied because the row's handler outlives the loop and the block it refers
            // to.
            const qint64 id = block.blockId;
            connect(row, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
            blocksSection_->insertRow(at++, row);
            blockRows_.append(row);
        }
        shownBlocks_ = model_.blocks;
    }
    for (int i = 0; i < shownBlocks_.size(); ++i) {
        const bool ticked = isTicked(model_, shownBlocks_[i].blockId);
        ListRow* row = blockRows_[i];
        if (ticked) {
            row->setIcon(icons::checkBox, systemColor(SystemColor::red));
        } else {
            row->setIcon(icons::checkBoxOutlineBlank, systemColor(SystemColor::gray));
        }
        // The tick is otherwise shown by icon and colour alone, so the description spells it out
        // for screen readers.
        row->setAccessibleName(shownBlocks_[i].label);
        row->setAccessibleDescription(bookingCountText(shownBlocks_[i].count) +
                                      (ticked ? tr(", selected") : tr(", not selected")));
    }
}

}  // namespace vorn
