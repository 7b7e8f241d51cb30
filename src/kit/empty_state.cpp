/*
 * Builds a column of three centred, wrapping labels and fills them through one setter, which the
 * constructor also uses. The text a screen reader gets is rebuilt along with the labels.
 */
#include "kit/empty_state.h"

#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

EmptyState::EmptyState(char16_t icon, const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent),
      icon_(new ThemedLabel({}, TextRole::secondary, fonts::icon(34))),
      title_(new ThemedLabel({}, TextRole::text, fonts::sized(15, QFont::DemiBold))),
      message_(new ThemedLabel({}, TextRole::secondary, fonts::sized(13)))
{
    icon_->setOpacity(0.7);
    message_->setOpacity(0.8);
    for (ThemedLabel* label : {icon_, title_, message_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);
    // Equal stretches above and below keep the column vertically centred at any height.
    layout->addStretch(1);
    layout->addWidget(icon_);
    layout->addSpacing(4);
    layout->addWidget(title_);
    layout->addWidget(message_);
    layout->addStretch(1);
    set(icon, title, message);
}

void EmptyState::set(char16_t icon, const QString& title, const QString& message)
{
    icon_->setText(QString(QChar(icon)));
    title_->setText(title);
    message_->setText(message);
    // A hidden label takes no room in the layout, so an empty message leaves no gap.
    message_->setVisible(!message.isEmpty());
    // "No orders" with "Add one" is read as "No orders. Add one".
    setAccessibleName(message.isEmpty() ? title : title + QStringLiteral(". ") + message);
}

}  // namespace vorn
