/*
 * Builds the status line, warning section and progress indicator from themed labels and layouts.
 * StatusLine and WarningSection are laid out once in their constructors and then refilled through
 * set(), which also renews what assistive technology reads. showError and showSuccess are fixed
 * choices of icon and colour on top of StatusLine::set.
 */
#include "screens/operations/ops_rows.h"

#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The width is fixed a little above the glyph size, 24 for size 20, so texts beside different
// icons start at the same place.
ThemedLabel* glyph(int size)
{
    auto* label = new ThemedLabel({}, TextRole::secondary, fonts::icon(size));
    label->setFixedWidth(size + 4);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAccessibleName({});
    return label;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent), icon_(glyph(20)), text_(new ThemedLabel({}, TextRole::text, fonts::body()))
{
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 11, 16, 11);
    layout->setSpacing(10);
    layout->addWidget(icon_, 0, Qt::AlignTop);
    // The text takes all the remaining width, and the icon stays level with its first line when it
    // wraps.
    layout->addWidget(text_, 1);
}

void StatusLine::set(char16_t icon, QColor iconColor, const QString& text,
                     std::optional<QColor> textColor)
{
    icon_->setText(QString(QChar(icon)));
    icon_->setColor(iconColor);
    text_->setText(text);
    // An absent colour is passed on too: a line reused by showSuccess after showError must lose
    // the red text.
    text_->setColor(textColor);
    setAccessibleName(text);
}

QString StatusLine::text() const
{
    return text_->text();
}

void showError(StatusLine* line, const QString& text)
{
    const QColor red = systemColor(SystemColor::red);
    line->set(icons::cancel, red, text, red);
}

void showSuccess(StatusLine* line, const QString& text)
{
    line->set(icons::checkCircle, systemColor(SystemColor::green), text);
}

WarningSection::WarningSection(QWidget* parent)
    : QWidget(parent),
      icon_(glyph(40)),
      title_(new ThemedLabel({}, TextRole::heading, fonts::sized(17, QFont::DemiBold))),
      message_(new ThemedLabel({}, TextRole::secondary, fonts::sized(15)))
{
    // glyph(40) fixed the width at 44. Setting the fixed width to the maximum raises both limits,
    // and the next line drops the minimum back to 0, so the icon can span the card and be centred;
    // the two calls must stay in this order.
    icon_->setFixedWidth(QWIDGETSIZE_MAX);
    icon_->setMinimumWidth(0);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setColor(systemColor(SystemColor::orange));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(icon_);
    column->addWidget(title_);
    column->addWidget(message_);
    auto* section = new ThemedListSection;
    section->addRow(card);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
}

void WarningSection::set(const OpsWarning& warning)
{
    // Kept whole so that warning() can return what is on display.
    warning_ = warning;
    icon_->setText(QString(QChar(warning.icon)));
    title_->setText(warning.title);
    message_->setText(warning.message);
    setAccessibleName(warning.title);
    setAccessibleDescription(warning.message);
}

QWidget* pageProgress()
{
    // Returned without a parent, so the caller has to place it in a layout or delete it.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 40, 0, 40);
    auto* spinner = new Spinner(28);
    spinner->setAccessibleName(QObject::tr("Loading"));
    layout->addStretch(1);
    layout->addWidget(spinner);
    layout->addStretch(1);
    return holder;
}

}  // namespace vorn
