/*
 * Builds a header, a scrolling list of actions and a separate cancel panel, and finishes with the
 * index of the pressed action. The constructor makes every button and records the list's natural
 * height. fitTo() later limits the scroll area to the room there is, and panelGeometry() measures
 * the panel, whose height depends on that limit. present() attaches the completion before opening
 * the sheet, and show() awaits the same completion from its own frame.
 */
#include "kit/action_sheet.h"

#include "kit/action_button.h"
#include "kit/hairline.h"
#include "kit/kit_style.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

namespace {
constexpr double kRadius = 14;
constexpr int kButtonHeight = 56;
constexpr int kGap = 8;
constexpr int kMaxWidth = 500;
constexpr double kMaxHeight = 0.9;
}  // namespace

ActionSheet::ActionSheet(const QString& title, const QString& message, QList<ModalAction> actions)
    : Modal(Entrance::slideUp, new QWidget), header_(new QWidget)
{
    setAccessibleName(title);
    auto* outer = new QVBoxLayout(panel());
    outer->setContentsMargins(kGap, 0, kGap, kGap);
    outer->setSpacing(kGap);

    auto* group = new RoundedPanel(RoundedPanel::Fill::panel, kRadius);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);

    auto* headerLayout = new QVBoxLayout(header_);
    headerLayout->setContentsMargins(16, 14, 16, 14);
    headerLayout->setSpacing(4);
    for (const auto& [text, weight] :
         {std::pair{title, QFont::DemiBold}, {message, QFont::Normal}}) {
        if (!text.isEmpty()) {
            auto* label = new ThemedLabel(text, TextRole::secondary, fonts::sized(13, weight));
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            headerLayout->addWidget(label);
        }
    }
    groupLayout->addWidget(header_);
    // Done after the layout has given the header a parent: showing it without one would open it as
    // a window.
    header_->setVisible(!title.isEmpty() || !message.isEmpty());

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    scroll_ = new ScrollView(list);
    groupLayout->addWidget(scroll_);

    // Only the first action with the cancel style moves to the separate panel; a later one stays
    // in the list.
    int cancelIndex = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i].style == ActionStyle::cancel && cancelIndex < 0) {
            cancelIndex = i;
        }
    }
    // The index of the added "Cancel", or -1 when the caller brought one. With three actions and
    // none of the cancel style it is 3, so button 3 finishes with nothing; a caller's own cancel
    // finishes with its index like any other action.
    const int ownCancel = cancelIndex < 0 ? static_cast<int>(actions.size()) : -1;
    if (ownCancel >= 0) {
        actions.append({tr("Cancel"), ActionStyle::cancel});
        cancelIndex = ownCancel;
    }

    // buttons_ holds all the buttons, the cancel included, so that positions match the caller's
    // indexes. This counts only those put in the list, to know when a separator is due.
    int listed = 0;
    for (int i = 0; i < actions.size(); ++i) {
        auto* button = new ActionButton(actions[i], kButtonHeight);
        buttons_.append(button);
        connect(button, &QAbstractButton::clicked, this,
                [this, i, ownCancel] { i == ownCancel ? finish({}) : finish(i); });
        if (i == cancelIndex) {
            continue;
        }
        // The sheet is not on screen yet, so isVisible() would be false even for a header that
        // will show; isHidden() tells whether it was hidden on purpose.
        if (listed > 0 || !header_->isHidden()) {
            listLayout->addWidget(new Hairline);
        }
        listLayout->addWidget(button);
        ++listed;
    }
    // The height of all listed buttons and hairlines, which fitTo() uses as the upper limit of the
    // scroll area.
    actionsHeight_ = listLayout->sizeHint().height();
    // The cancel action lives in a panel of its own, last in the Tab order too.
    auto* cancelPanel = new RoundedPanel(RoundedPanel::Fill::panel, kRadius);
    auto* cancelLayout = new QVBoxLayout(cancelPanel);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    ActionButton* cancel = buttons_[cancelIndex];
    cancel->setRoundedCorners(kit::allCorners, kRadius);
    cancelLayout->addWidget(cancel);

    outer->addWidget(group);
    group->setVisible(listed > 0);
    if (listed > 0) {
        if (buttons_.size() > 1) {
            // The last button, or the one before it when the last is the cancel: of three buttons
            // it is 1 with the cancel at 2, and 2 with the cancel at 0.
            ActionButton* lastListed =
                buttons_[cancelIndex == buttons_.size() - 1 ? buttons_.size() - 2
                                                            : buttons_.size() - 1];
            lastListed->setRoundedCorners(kit::bottomCorners, kRadius);
        }
        if (header_->isHidden()) {
            buttons_[cancelIndex == 0 ? 1 : 0]->setRoundedCorners(kit::topCorners, kRadius);
        }
    }
    outer->addWidget(cancelPanel);
}

ActionSheet* ActionSheet::present(QWidget* context, const QString& title, const QString& message,
                                  QList<ModalAction> actions, detail::Completion* completion)
{
    auto* sheet = new ActionSheet(title, message, std::move(actions));
    sheet->attach(completion);
    sheet->open(context);
    return sheet;
}

QCoro::Task<std::optional<int>> ActionSheet::show(QWidget* context, const QString& title,
                                                  const QString& message,
                                                  QList<ModalAction> actions)
{
    detail::Completion completion;
    present(context, title, message, std::move(actions), &completion);
    co_return detail::resultAs<int>(co_await detail::awaitCompletion(completion));
}

int ActionSheet::width(const QRect& area) const
{
    // The side gaps come on top, so the sheet grows to 516 and the panels inside it to 500.
    return std::min(area.width(), kMaxWidth + 2 * kGap);
}

void ActionSheet::fitTo(const QRect& area)
{
    // Everything but the list of actions keeps its height; the list gets the rest.
    const int w = width(area) - 2 * kGap;
    const int header = header_->isHidden() ? 0 : kit::heightFor(header_, w);
    // The two gaps are the one between the panels and the one below the cancel panel.
    const int fixed = header + kButtonHeight + 2 * kGap;
    const int room = static_cast<int>(area.height() * kMaxHeight) - fixed;
    // In an area 800 high without a header, fixed is 56 + 16 = 72 and room is 720 - 72 = 648. The
    // list takes its natural height up to that, but at least one button's height, even when room
    // turns out negative.
    scroll_->setFixedHeight(std::max(kButtonHeight, std::min(actionsHeight_, room)));
}

QRect ActionSheet::panelGeometry(const QRect& area) const
{
    const int w = width(area);
    const int h = kit::heightFor(panel(), w);
    // QRect::bottom() is top + height - 1, so the + 1 sets the sheet flush with the area's lower
    // edge.
    return {area.left() + (area.width() - w) / 2, area.bottom() + 1 - h, w, h};
}

void ActionSheet::activateDefault()
{
    ActionButton::clickDefault(buttons_);
}

}  // namespace vorn
