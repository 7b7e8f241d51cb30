#pragma once

#include "kit/modal.h"
#include "kit/modal_action.h"

#include <QCoroTask>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace vorn {

class ActionButton;

// A list of choices rising from the bottom of the window: an optional title and
// message over the actions (scrolling when there are many), and apart from them
// the cancel action. When no action has the cancel style the sheet adds a
// "Cancel" of its own, which gives nothing, as Escape and a tap outside do.
//
//   const auto choice = co_await ActionSheet::show(this, tr("Station Theme"),
//       tr("Applies to this device only."), actions);
class ActionSheet : public Modal {
    Q_OBJECT
public:
    static QCoro::Task<std::optional<int>> show(QWidget* context, const QString& title,
                                                const QString& message, QList<ModalAction> actions);
    // Shows the action sheet without waiting for it.
    static ActionSheet* present(QWidget* context, const QString& title, const QString& message,
                                QList<ModalAction> actions,
                                detail::Completion* completion = nullptr);

    // In the order given, the kit's own "Cancel" last when it added one.
    const QList<ActionButton*>& buttons() const { return buttons_; }

protected:
    QRect panelGeometry(const QRect& area) const override;
    void fitTo(const QRect& area) override;
    void activateDefault() override;

private:
    ActionSheet(const QString& title, const QString& message, QList<ModalAction> actions);
    int width(const QRect& area) const;

    QList<ActionButton*> buttons_;
    QWidget* header_;
    QScrollArea* scroll_;
    int actionsHeight_ = 0;
};

}  // namespace vorn
