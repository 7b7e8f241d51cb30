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
#include "theme/app_theme.h"
#include "widgets/customer_detail_model.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

CustomerDetailSheet::CustomerDetailSheet(const Registration& registration,
                                         QList<DetailAction> actions,
                                         QList<QWidget*> sections, QWidget* parent)
    : QWidget(parent),
      registration_(registration),
      actions_(std::move(actions)),
      bar_(new NavigationBar(registration.fullName()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Button* done = bar_->addTrailingText(tr("Done"));
    connect(done, &QAbstractButton::clicked, this, &CustomerDetailSheet::close);
    layout->addWidget(bar_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);

    // Header: initials, name, code and stage, centred.
    auto* tile = new InitialsTile(80, 20, 30);
    tile->setInitials(initialsOf(registration_.firstName, registration_.lastName));
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* name = new ThemedLabel(registration_.fullName(), TextRole::heading,
                                 fonts::sized(26, QFont::Bold));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    if (const QString code = shownCode(registration_); !code.isEmpty()) {
        column->addSpacing(4);
        auto* codeLabel = new ThemedLabel(code, TextRole::accent,
                                     fonts::sized(17, QFont::DemiBold));
        codeLabel->setAlignment(Qt::AlignCenter);
        codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(codeLabel);
    }
    column->addSpacing(10);
    statusPill_ = new Pill(registration_.statusText(), tintColor(statusTint(registration_.status)));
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
            connect(button, &QAbstractButton::clicked, this, [this, i] {
                // Copied first: closing the page ends its life soon after.
                const std::function<void()> run = actions_[i].onTap;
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
    if (const QList<DetailRow> rows = detailRows(registration_); !rows.isEmpty()) {
        details_ = new ThemedListSection(tr("Details"));
        for (const DetailRow& detail : rows) {
            auto* row = new ListRow(detail.title);
            row->setValue(detail.value);
            row->setInteractive(false);
            details_->addRow(row);
        }
        column->addWidget(details_);
    }
    for (QWidget* section : sections) {
        if (section) {
            column->addWidget(section);
        }
    }
    column->addStretch(1);

    auto* scroll = new ScrollView(content);
    layout->addWidget(scroll, 1);
    setFocusProxy(scroll);
}

void CustomerDetailSheet::close()
{
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->popTo(this);
    }
}

void CustomerDetailSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
