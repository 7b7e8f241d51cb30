/*
 * Shows one guest, looked up by id, and turns each button into a call on the store. The buttons do
 * not update the widgets themselves: the store's changed signal, like a palette change, goes
 * through the RenderScheduler to render(), which reads the entry again and refills everything.
 * Because of that, the id is the only thing about the guest that the actions depend on.
 */
#include "screens/standalone/entry_detail_sheet.h"

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/list_panel.h"
#include "kit/list_row.h"
#include "kit/pill.h"
#include "kit/render_scheduler.h"
#include "kit/sheet_body.h"
#include "kit/themed_label.h"
#include "screens/standalone/walk_in_form_sheet.h"
#include "services/detached.h"
#include "services/standalone_store.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

EntryDetailSheet::EntryDetailSheet(StandaloneStore& store, QString id, QWidget* parent)
    : Sheet(parent),
      store_(store),
      id_(std::move(id)),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      body_(new SheetBody),
      title_(new ThemedLabel({}, TextRole::heading, fonts::sized(22, QFont::Bold))),
      status_(new Pill({})),
      panel_(new ListPanel),
      advance_(new Button({})),
      moveBack_(new Button({}, Button::Kind::tinted)),
      edit_(new Button(tr("Edit Details"), Button::Kind::tinted)),
      remove_(new Button(tr("Remove"), Button::Kind::tinted)),
      close_(new Button(tr("Close"), Button::Kind::plain))
{
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    status_->setFontSize(14);
    body_->addPart(title_);
    body_->addPart(status_, Qt::AlignHCenter);
    body_->addSpacing(4);
    body_->addPart(panel_);
    body_->addSpacing(4);
    for (Button* button : {advance_, moveBack_, edit_, remove_, close_}) {
        body_->addPart(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);

    // The id is passed at the time of the click, so the action applies to the guest as the store
    // then holds it.
    connect(advance_, &QAbstractButton::clicked, this, [this] { detach(store_.advance(id_), "moving a guest on"); });
    connect(moveBack_, &QAbstractButton::clicked, this, [this] { detach(store_.moveBack(id_), "moving a guest back"); });
    connect(edit_, &QAbstractButton::clicked, this, &EntryDetailSheet::openEditor);
    connect(remove_, &QAbstractButton::clicked, this, &EntryDetailSheet::removeGuest);
    connect(close_, &QAbstractButton::clicked, this, &Sheet::dismiss);
    renderer_->follow(&store_, &StandaloneStore::changed);
    // The status colours are those of the look in force.
    renderer_->follow(&AppPalette::instance(), &AppPalette::changed);
    // Must come after the body is in the layout: render() calls setVisible() on it, and a widget
    // without a parent would open as its own window.
    render();
}

bool EntryDetailSheet::showsGuest() const
{
    // isHidden() tells only whether the body itself was hidden; isVisible() would also be false
    // while the sheet is not on screen.
    return !body_->isHidden();
}

void EntryDetailSheet::flush()
{
    renderer_->flush();
}

void EntryDetailSheet::render()
{
    const std::optional<StandaloneEntry> entry = store_.entry(id_);
    body_->setVisible(entry.has_value());
    // The widgets keep the last guest's texts, but the hidden body covers them all, buttons
    // included.
    if (!entry) {
        return;
    }
    const EntryDetail detail = entryDetail(*entry);
    title_->setText(detail.name);
    status_->setText(detail.statusLabel);
    status_->setColor(systemColor(detail.statusColor));
    setRows(detail.rows);
    // A missing label means the step does not exist for this status; the button is then hidden and
    // its text emptied.
    advance_->setVisible(detail.advanceLabel.has_value());
    advance_->setText(detail.advanceLabel.value_or(QString()));
    moveBack_->setVisible(detail.moveBackLabel.has_value());
    moveBack_->setText(detail.moveBackLabel.value_or(QString()));
    remove_->setTint(systemColor(SystemColor::red));
}

void EntryDetailSheet::setRows(const QList<EntryDetailRow>& rows)
{
    // Changes that leave the rows alone, such as a new look, keep the existing row widgets instead
    // of rebuilding them.
    if (rows == shownRows_) {
        return;
    }
    shownRows_ = rows;
    for (ListRow* row : std::as_const(rows_)) {
        // The row leaves the panel before it is deleted, so the panel is not left holding a dead
        // pointer.
        panel_->removeRow(row);
        delete row;
    }
    rows_.clear();
    for (const EntryDetailRow& r : rows) {
        auto* row = new ListRow(r.label);
        // Values that may need several lines go below the label, short ones beside it.
        if (r.wraps) {
            row->setSubtitle(r.value);
        } else {
            row->setValue(r.value);
        }
        row->setInteractive(false);
        row->setAccessibleDescription(r.value);
        // The current count is the end position: the first row goes in at 0, the next at 1.
        panel_->insertRow(static_cast<int>(rows_.size()), row);
        rows_.append(row);
    }
}

void EntryDetailSheet::openEditor()
{
    // Looks the guest up afresh, so the form starts from the current details; if the guest is
    // gone, no form opens.
    if (const std::optional<StandaloneEntry> entry = store_.entry(id_)) {
        BottomSheet::present(this, new WalkInFormSheet(store_, *entry));
    }
}

void EntryDetailSheet::removeGuest()
{
    // The outcome of the removal is not checked here; the sheet is dismissed either way.
    detach(store_.remove(id_), "removing a guest");
    dismiss();
}

}  // namespace vorn
