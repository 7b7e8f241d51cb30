#pragma once

#include "kit/modal.h"
#include "kit/modal_action.h"

#include <QCoroTask>

#include <optional>

namespace vorn {

class ActionButton;

// A centred alert: a title, a message, optional content of the caller's (for
// example a name in large type), and its actions — two side by side when they
// fit, otherwise stacked. Return chooses the default action; Escape or a tap
// outside gives nothing.
//
//   const auto choice = co_await Dialog::show(this, tr("Cancel Registration"), text,
//       {{tr("Keep"), ActionStyle::cancel}, {tr("Cancel It"), ActionStyle::destructive}});
//   if (choice == 1) { ... }
class Dialog : public Modal {
    Q_OBJECT
public:
    // With no actions the dialog offers one default "OK".
    static QCoro::Task<std::optional<int>> show(QWidget* context, const QString& title,
                                                const QString& message,
                                                QList<ModalAction> actions = {},
                                                QWidget* content = nullptr);
    // A message with one default button; finishes when it is closed either way.
    static QCoro::Task<> inform(QWidget* context, const QString& title, const QString& message,
                                const QString& button = {});
    // Shows the dialog without waiting for it.
    static Dialog* present(QWidget* context, const QString& title, const QString& message,
                           QList<ModalAction> actions = {}, QWidget* content = nullptr,
                           detail::Completion* completion = nullptr);

    const QList<ActionButton*>& buttons() const { return buttons_; }

protected:
    QRect panelGeometry(const QRect& area) const override;
    void activateDefault() override;

private:
    Dialog(const QString& title, const QString& message, QList<ModalAction> actions,
           QWidget* content);

    QList<ActionButton*> buttons_;
    bool hasContent_;
};

}  // namespace vorn
