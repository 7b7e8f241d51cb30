/*
 * Builds a centred panel of title, message, optional widget and buttons, and finishes with the
 * index of the pressed button. The constructor lays everything out, including the choice between a
 * row and a stack of buttons; panelGeometry() then only sizes and places the panel. present()
 * attaches the completion before opening the dialog, show() awaits it, and inform() is show() with
 * a single button and the answer dropped.
 */
#include "kit/dialog.h"

#include "kit/action_button.h"
#include "kit/hairline.h"
#include "kit/kit_style.h"
#include "kit/rounded_panel.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn {

namespace {
constexpr double kRadius = 14;
constexpr int kButtonHeight = 48;
constexpr int kWidth = 320;
constexpr int kWideWidth = 400;
constexpr int kMargin = 20;
}  // namespace

Dialog::Dialog(const QString& title, const QString& message, QList<ModalAction> actions,
               QWidget* content)
    : Modal(Entrance::fade, new RoundedPanel(RoundedPanel::Fill::panel, kRadius)),
      hasContent_(content != nullptr)
{
    // Without actions there would be no button to finish the dialog with. The added one is the
    // default and gives index 0.
    if (actions.isEmpty()) {
        actions.append({tr("OK"), ActionStyle::normal, true});
    }
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, kMargin - 2);
    body->setSpacing(6);
    if (!title.isEmpty()) {
        auto* titleLabel =
            new ThemedLabel(title, TextRole::heading, fonts::sized(17, QFont::DemiBold));
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setWordWrap(true);
        body->addWidget(titleLabel);
    }
    if (!message.isEmpty()) {
        auto* messageLabel = new ThemedLabel(message, TextRole::text, fonts::sized(14));
        messageLabel->setAlignment(Qt::AlignCenter);
        messageLabel->setWordWrap(true);
        body->addWidget(messageLabel);
    }
    if (content) {
        body->addSpacing(4);
        body->addWidget(content);
    }
    // Until now the body layout belonged to no widget. Adding it makes the labels and the caller's
    // content children of the panel, which owns them from here on.
    layout->addLayout(body);

    // Two short actions share one row; anything else is stacked.
    const int half = (hasContent_ ? kWideWidth : kWidth) / 2;
    bool sideBySide = actions.size() == 2;
    for (const ModalAction& action : actions) {
        // The button is a temporary made only to measure the label with its real font. Half is
        // 160, or 200 with content, and the hint adds 32 to the text, so one label wider than 128
        // (or 168) is enough to stack both. After a failed check the rest are not measured.
        sideBySide = sideBySide && ActionButton(action, kButtonHeight).sizeHint().width() <= half;
    }
    layout->addWidget(new Hairline);
    QBoxLayout* row = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                 : static_cast<QBoxLayout*>(new QVBoxLayout);
    row->setSpacing(0);
    for (int i = 0; i < actions.size(); ++i) {
        auto* button = new ActionButton(actions[i], kButtonHeight);
        const bool last = i == actions.size() - 1;
        if (sideBySide) {
            // Buttons are rounded only where they touch the panel's lower corners: one each in a
            // row, both for the last of a stack.
            button->setRoundedCorners(i == 0 ? kit::bottomLeft : kit::bottomRight, kRadius);
        } else if (last) {
            button->setRoundedCorners(kit::bottomCorners, kRadius);
        }
        if (i > 0) {
            row->addWidget(new Hairline(sideBySide ? Qt::Vertical : Qt::Horizontal));
        }
        row->addWidget(button);
        buttons_.append(button);
        // The index is captured by value and follows the caller's order. An action with the cancel
        // style gives its index too, unlike a dismissal, which gives nothing.
        connect(button, &QAbstractButton::clicked, this, [this, i] { finish(i); });
    }
    layout->addLayout(row);
}

Dialog* Dialog::present(QWidget* context, const QString& title, const QString& message,
                        QList<ModalAction> actions, QWidget* content,
                        detail::Completion* completion)
{
    auto* dialog = new Dialog(title, message, std::move(actions), content);
    dialog->attach(completion);
    dialog->open(context);
    return dialog;
}

QCoro::Task<std::optional<int>> Dialog::show(QWidget* context, const QString& title,
                                             const QString& message, QList<ModalAction> actions,
                                             QWidget* content)
{
    detail::Completion completion;
    present(context, title, message, std::move(actions), content, &completion);
    co_return detail::resultAs<int>(co_await detail::awaitCompletion(completion));
}

QCoro::Task<> Dialog::inform(QWidget* context, const QString& title, const QString& message,
                             const QString& button)
{
    // Built apart: g++ 12 cannot hold a braced list across a co_await.
    QList<ModalAction> actions;
    // The only button is the default, so activateDefault() presses it.
    actions.append({button.isEmpty() ? tr("OK") : button, ActionStyle::normal, true});
    co_await show(context, title, message, std::move(actions));
}

QRect Dialog::panelGeometry(const QRect& area) const
{
    // Keeps 20 free on each side: an area 300 wide gives a panel of 260, a wide one gives 320, or
    // 400 with content. The height is limited in the same way.
    const int width = std::min(area.width() - 2 * kMargin, hasContent_ ? kWideWidth : kWidth);
    const int height = std::min(area.height() - 2 * kMargin, kit::heightFor(panel(), width));
    return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2,
            width, height};
}

// Does nothing when the caller marked no action as the default.
void Dialog::activateDefault()
{
    ActionButton::clickDefault(buttons_);
}

}  // namespace vorn
