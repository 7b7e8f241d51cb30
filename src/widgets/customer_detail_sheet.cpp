/*
 * Shows one registration as a page: a bar, a centred header, optional action buttons, the detail
 * rows and any sections the caller supplies. The constructor builds the widgets once, and
 * display() fills them from a registration, both at the start and after an edit returns a saved
 * one. The copy in registration_ is what later colour changes and edits read. Closing goes through
 * the Navigator that holds the page.
 */
#include "widgets/customer_detail_sheet.h"

#include "kit/button.h"
#include "kit/initials_tile.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/pill.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "widgets/customer_detail_model.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

// The given sections are placed in the page's layout, which makes them its children. An empty
// `editor` means no "Edit" button.
CustomerDetailSheet::CustomerDetailSheet(const Registration& registration,
                                         QList<DetailAction> actions,
                                         QList<QWidget*> sections, RegistrationEditor editor,
                                         QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      editor_(std::move(editor)),
      bar_(new NavigationBar),
      initials_(new InitialsTile(80, 20, 30)),
      name_(new ThemedLabel({}, TextRole::heading, fonts::sized(26, QFont::Bold))),
      code_(new ThemedLabel({}, TextRole::accent, fonts::sized(17, QFont::DemiBold))),
      statusPill_(new Pill({})),
      details_(new ThemedListSection(tr("Details")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Button* done = bar_->addTrailingText(tr("Done"));
    connect(done, &QAbstractButton::clicked, this, &CustomerDetailSheet::close);
    if (editor_) {
        edit_ = bar_->addLeadingText(tr("Edit"));
        // A click handler cannot await, so the edit coroutine is started detached and finishes on
        // its own.
        connect(edit_, &QAbstractButton::clicked, this,
                [this] { detach(edit(), "editing a registration"); });
    }
    layout->addWidget(bar_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);

    // Header: initials, name, code and stage, centred.
    column->addWidget(initials_, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);
    column->addWidget(name_);
    code_->setAlignment(Qt::AlignCenter);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_->setContentsMargins(0, 4, 0, 0);
    column->addWidget(code_);
    column->addSpacing(10);
    statusPill_->setFontSize(13);
    column->addWidget(statusPill_, 0, Qt::AlignHCenter);

    if (!actions_.isEmpty()) {
        column->addSpacing(20);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addStretch(1);
        for (qsizetype i = 0; i < actions_.size(); ++i) {
            auto* button = new Button(actions_[i].label, Button::Kind::filled);
            button->setTint(actions_[i].color);
            // The index is captured by value and looked up in actions_ at the click, so actions_
            // must keep its order and length once the buttons exist.
            connect(button, &QAbstractButton::clicked, this, [this, i] {
                // Copied first: closing the page ends its life soon after.
                const std::function<void()> run = actions_[i].onTap;
                // The page is closed before the action runs, so whatever the action opens is not
                // removed by this close.
                close();
                if (run) {
                    run();
                }
            });
            actionButtons_.append(button);
            row->addWidget(button);
        }
        row->addStretch(1);
        column->addLayout(row);
    }

    column->addSpacing(8);
    column->addWidget(details_);
    for (QWidget* section : sections) {
        // Null entries are skipped, so a caller may pass a section that does not apply as null.
        if (section) {
            column->addWidget(section);
        }
    }
    // Takes up the spare height, keeping a short page's content at the top.
    column->addStretch(1);

    auto* scroll = new ScrollView(content);
    layout->addWidget(scroll, 1);
    setFocusProxy(scroll);
    // Runs after the buttons are made, because display() also sets their accessible names.
    display(registration);
    // Stage colours differ between light and dark.
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] {
        // The pill was given a resolved colour, not a tint, so it has to be worked out again when
        // the palette changes.
        statusPill_->setColor(tintColor(statusTint(registration_.status)));
    });
}

// Null when the registration has no details, the same case in which display() hides the section.
ThemedListSection* CustomerDetailSheet::detailsSection() const
{
    return details_->rowCount() > 0 ? details_ : nullptr;
}

void CustomerDetailSheet::display(const Registration& registration)
{
    // Stored first, since everything below reads the member.
    registration_ = registration;
    bar_->setTitle(registration_.fullName());
    initials_->setInitials(initialsOf(registration_.firstName, registration_.lastName));
    name_->setText(registration_.fullName());
    // A stage's "Done" stands on the page beside the bar's "Done" that closes it;
    // a screen reader tells them apart by whom the action is for.
    for (qsizetype i = 0; i < actionButtons_.size(); ++i) {
        // Gives "Done for Ann Lee", for instance. Passing both values in one arg() call keeps a
        // "%1" inside a label or name from being replaced.
        actionButtons_[i]->setAccessibleName(
            tr("%1 for %2").arg(actions_[i].label, registration_.fullName().trimmed()));
    }
    const QString code = shownCode(registration_);
    code_->setText(code);
    // Hidden when empty, so the label and its top margin take no room in the column.
    code_->setVisible(!code.isEmpty());
    statusPill_->setText(registration_.statusText());
    statusPill_->setColor(tintColor(statusTint(registration_.status)));

    // Without this, showing a saved edit would add a second set of rows below the old ones.
    details_->clear();
    const QList<DetailRow> rows = detailRows(registration_);
    for (const DetailRow& detail : rows) {
        auto* row = new ListRow(detail.title);
        row->setValue(detail.value);
        row->setInteractive(false);
        details_->addRow(row);
    }
    details_->setVisible(!rows.isEmpty());
}

QCoro::Task<> CustomerDetailSheet::edit()
{
    if (!editor_) {
        co_return;
    }
    // The page can be destroyed while the editor is open. The guarded pointer turns null then, and
    // it is tested before any member is touched.
    QPointer self(this);
    QCoro::Task<std::optional<Registration>> editing = editor_(this, registration_);
    const std::optional<Registration> saved = co_await std::move(editing);
    // An empty result leaves the page as it was.
    if (self && saved) {
        display(*saved);
    }
}

void CustomerDetailSheet::close()
{
    // Does nothing when the page is not inside a Navigator.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->popTo(this);
    }
}

void CustomerDetailSheet::paintEvent(QPaintEvent*)
{
    // The palette is read at each paint, so a repaint after a theme change uses the new
    // background.
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
