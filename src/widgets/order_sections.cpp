/*
 * Two sections of a registration's page that load from the backend on construction and write
 * changes back. PreBookSection rebuilds all its rows from loading_ and order_ on each render, and
 * reads the order again after a change instead of editing its copy. OptInsSection builds its
 * switches once per load, then updates them in place, and undoes a flip that was not saved. Their
 * coroutines may outlive the widget, so each checks a QPointer after waiting and before it touches
 * a member.
 */
#include "widgets/order_sections.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/list_row.h"
#include "kit/spinner.h"
#include "kit/switch_row.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "kit/toggle_switch.h"
#include "models/money.h"
#include "services/backend.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kRowSide = 16;

// A row of the section's panel that holds its own content, padded as list rows are.
QWidget* panelRow(QLayout* content)
{
    // The layout passes to the row and its widgets become the row's children, so a caller hands
    // over a layout that has no parent yet.
    auto* row = new QWidget;
    content->setContentsMargins(kRowSide, 10, kRowSide, 10);
    row->setLayout(content);
    row->setMinimumHeight(44);
    return row;
}

QWidget* totalRow(const QString& title, const QString& amount)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    const QFont bold = fonts::sized(17, QFont::Bold);
    auto* name = new ThemedLabel(title, TextRole::text, bold);
    auto* value = new ThemedLabel(amount, TextRole::text, bold);
    line->addWidget(name, 1);
    line->addWidget(value);
    QWidget* row = panelRow(line);
    // Title and amount are separate labels; the joined name lets assistive technology read them as
    // one.
    row->setAccessibleName(title + QStringLiteral(", ") + amount);
    return row;
}

std::shared_ptr<Backend> backendOf(const OrderSectionHooks& hooks)
{
    // Asked anew for each request, as the backend in use can change. An unset hook counts as no
    // backend, since calling an empty std::function throws.
    return hooks.backend ? hooks.backend() : nullptr;
}

void notifyChanged(const OrderSectionHooks& hooks)
{
    if (hooks.changed) {
        hooks.changed();
    }
}

}  // namespace

// --- Pre-booked items ----------------------------------------------------------------

PreBookSection::PreBookSection(OrderSectionHooks hooks, Registration registration, QWidget* parent)
    : QWidget(parent),
      hooks_(std::move(hooks)),
      registration_(std::move(registration)),
      section_(new ThemedListSection(tr("Pre-Booked Items")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section_);
    render();
    detach(load(), "loading a pre-booked order");
}

QCoro::Task<> PreBookSection::load()
{
    QPointer self(this);
    loading_ = true;
    render();
    std::optional<PreBookOrder> order;
    bool failed = false;
    // The shared pointer lives in the coroutine and keeps this backend alive until its answer has
    // come. With no backend the order simply stays empty.
    if (const std::shared_ptr<Backend> backend = backendOf(hooks_)) {
        try {
            auto asked = backend->getOrder(registration_.id);
            order = co_await std::move(asked);
        } catch (const std::exception&) {
            failed = true;  // whatever kept the order away, there is none to show
        }
    }
    if (!self) {
        co_return;
    }
    // A failed read also drops an order shown before, so the section falls back to "No packages
    // selected" and never shows old items as current.
    order_ = failed ? std::nullopt : order;
    loading_ = false;
    render();
}

QCoro::Task<> PreBookSection::choosePackages()
{
    if (!hooks_.choosePackages) {
        co_return;
    }
    QPointer self(this);
    auto choosing = hooks_.choosePackages(this, registration_);
    co_await std::move(choosing);
    if (!self) {
        co_return;
    }
    // Read again however the page was closed, since the hook does not report whether anything was
    // chosen.
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> PreBookSection::removeAll()
{
    QPointer self(this);
    auto asking = Dialog::show(this, tr("Remove All Packages?"),
                               tr("This clears everything pre-booked at sign-up."),
                               {ModalAction{tr("Cancel"), ActionStyle::cancel},
                                ModalAction{tr("Remove All"), ActionStyle::destructive}});
    const std::optional<int> choice = co_await std::move(asking);
    // The choice is the position in the list of actions, so 1 is "Remove All". Cancel is 0, and a
    // dialog closed without a choice gives no value; both leave here.
    if (!self || choice != 1) {
        co_return;
    }
    // The spinner takes the place of the rows, so no button is there to press while the request is
    // out.
    loading_ = true;
    render();
    if (const std::shared_ptr<Backend> backend = backendOf(hooks_)) {
        try {
            auto clearing = backend->setCatalogSelection(registration_.id, std::nullopt, {});
            co_await std::move(clearing);
        } catch (const std::exception&) {
            // The order read next shows whether anything was cleared.
        }
    }
    if (!self) {
        co_return;
    }
    // Told after a failed request as well, since it is not known here whether the Core carried it
    // out.
    notifyChanged(hooks_);
    auto reload = load();
    co_await std::move(reload);
}

void PreBookSection::render()
{
    section_->clear();
    // These buttons and the note belonged to the rows just cleared. Only the branch that creates
    // one again sets its pointer, which is why the accessors give null for whatever is not shown.
    change_ = removeAll_ = add_ = nullptr;
    completed_ = nullptr;
    if (loading_) {
        auto* line = new QHBoxLayout;
        auto* spinner = new Spinner(20);
        spinner->setAccessibleName(tr("Loading pre-booked items"));
        line->addStretch(1);
        line->addWidget(spinner);
        line->addStretch(1);
        section_->addRow(panelRow(line));
        return;
    }
    if (!hasPreBookedItems(order_)) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(
            new ThemedLabel(tr("No packages selected"), TextRole::secondary, fonts::sized(15)), 1);
        add_ = new Button(tr("Add Packages"), Button::Kind::tinted);
        add_->setSize(Button::Size::small);
        // Queued: the section rebuilds its rows, this button among them, once the
        // packages were chosen.
        connect(
            add_, &QAbstractButton::clicked, this,
            [this] { detach(choosePackages(), "choosing packages"); }, Qt::QueuedConnection);
        line->addWidget(add_);
        section_->addRow(panelRow(line));
        return;
    }
    // Reading order_ without a check relies on hasPreBookedItems() being false when there is no
    // order.
    for (const PreBookItem& item : order_->packages) {
        auto* row = new ListRow(preBookRowTitle(item));
        // Multiplied in whole cents to avoid rounding drift: 3 items at 2.50 are 250 * 3 = 750
        // cents.
        row->setValue(formatCents(toCents(item.price) * item.quantity));
        row->setInteractive(false);
        section_->addRow(row);
    }
    section_->addRow(totalRow(tr("Total · pay at checkout"), formatMoney(order_->total)));
    // A paid order ends with the note and returns before the buttons are made, so it offers no way
    // to change it.
    if (order_->orderStatus == kOrderCompleted) {
        auto* line = new QHBoxLayout;
        completed_ = new ThemedLabel(tr("Completed at checkout — items can no longer be "
                                        "changed here"),
                                     TextRole::secondary, fonts::sized(14));
        completed_->setWordWrap(true);
        line->addWidget(completed_);
        section_->addRow(panelRow(line));
        return;
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    change_ = new Button(tr("Change Packages"), Button::Kind::tinted);
    removeAll_ = new Button(tr("Remove All"), Button::Kind::tinted);
    removeAll_->setTint(systemColor(SystemColor::red));
    for (Button* b : {change_, removeAll_}) {
        b->setSize(Button::Size::small);
        line->addWidget(b);
    }
    line->addStretch(1);
    // Queued for the same reason as the add button: both actions end up replacing the row these
    // buttons sit in.
    connect(
        change_, &QAbstractButton::clicked, this,
        [this] { detach(choosePackages(), "changing packages"); }, Qt::QueuedConnection);
    connect(
        removeAll_, &QAbstractButton::clicked, this,
        [this] { detach(removeAll(), "removing every package"); }, Qt::QueuedConnection);
    section_->addRow(panelRow(line));
}

// --- Opt-ins -------------------------------------------------------------------------

OptInsSection::OptInsSection(OrderSectionHooks hooks, Registration registration, QWidget* parent)
    : QWidget(parent),
      hooks_(std::move(hooks)),
      registration_(std::move(registration)),
      choices_(seedOptIns(registration_.optins)),
      section_(new ThemedListSection(tr("Opt-Ins"))),
      failure_(new ThemedLabel({}, TextRole::text, fonts::sized(13)))
{
    // choices_ was seeded from the registration_ member, as the parameter had already been moved
    // from. That works only while registration_ is declared before choices_ in the class.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(section_);
    failure_->setWordWrap(true);
    failure_->setContentsMargins(36, 0, 36, 10);
    failure_->setColor(systemColor(SystemColor::red));
    failure_->hide();
    layout->addWidget(failure_);
    // The colour is set by hand and so has to be looked up again when the palette changes.
    connect(&AppPalette::instance(), &AppPalette::changed, failure_,
            [this] { failure_->setColor(systemColor(SystemColor::red)); });
    render();
    detach(load(), "loading the opt-ins");
}

QCoro::Task<> OptInsSection::load()
{
    QPointer self(this);
    QList<OptInField> fields;
    if (const std::shared_ptr<Backend> backend = backendOf(hooks_)) {
        try {
            auto asked = backend->getConfigFields();
            const FieldConfig config = co_await std::move(asked);
            fields = config.walkIn.optIns;
        } catch (const std::exception&) {
            fields.clear();  // no configuration: no opt-ins to show
        }
    }
    if (!self) {
        co_return;
    }
    fields_ = fields;
    // The customer's stored answers are already in choices_; the configured fields are added
    // before build() reads a value for each switch.
    addConfiguredOptIns(choices_, fields_);
    loading_ = false;
    build();
}

QCoro::Task<> OptInsSection::toggle(QString key, bool on)
{
    QPointer self(this);
    // Kept whole so that a failed save can put every switch back, not just the one flipped.
    const OptInChoices before = choices_;
    choices_.set(key, on);
    // Disables all switches until the answer is in. A second flip in between would make `before`
    // the wrong state to return to.
    saving_ = true;
    saveFailed_ = false;
    render();
    bool saved = false;
    if (const std::shared_ptr<Backend> backend = backendOf(hooks_)) {
        try {
            auto saving = backend->updateRegistration(registration_.id, optInsBody(choices_));
            // An answer without a value counts as not saved, just like an exception or a missing
            // backend.
            saved = (co_await std::move(saving)).has_value();
        } catch (const std::exception&) {
            saved = false;
        }
    }
    if (!self) {
        co_return;
    }
    saving_ = false;
    if (saved) {
        notifyChanged(hooks_);
    } else {
        // The switches show what the Core holds, and say why they moved back.
        choices_ = before;
        saveFailed_ = true;
    }
    render();
}

void OptInsSection::build()
{
    section_->clear();
    // rows_ and fields_ run in step: render() takes the key for rows_[i] from fields_[i], so the
    // two must be filled in the same order.
    rows_.clear();
    for (const OptInField& field : std::as_const(fields_)) {
        auto* row = new SwitchRow(optInTitle(field));
        const QString key = optInKey(field);
        // The key is captured by value because the loop's field is gone by the time a switch is
        // flipped.
        connect(row, &SwitchRow::switched, this,
                [this, key](bool on) { detach(toggle(key, on), "saving the opt-ins"); });
        section_->addRow(row);
        rows_.append(row);
    }
    render();
}

void OptInsSection::render()
{
    // The parts hide rather than the section itself, which may not have a parent yet.
    section_->setVisible(!loading_ && !fields_.isEmpty());
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        rows_[i]->setOn(choices_.value(optInKey(fields_[i])));
        rows_[i]->setEnabled(!saving_);
    }
    failure_->setText(tr("The change could not be saved. Please try again."));
    // isVisibleTo() asks whether the section would show once this widget does. isVisible() would
    // be false while the page is not yet on screen, and the line would stay hidden.
    failure_->setVisible(saveFailed_ && section_->isVisibleTo(this));
}

}  // namespace vorn
