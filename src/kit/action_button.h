#pragma once

#include "kit/modal_action.h"
#include "kit/tappable.h"

namespace vorn {

// A full-width choice of a dialog or action sheet: its label centred in the
// colour of its style, a highlight when hovered or pressed.
class ActionButton : public Tappable {
    Q_OBJECT
public:
    ActionButton(const ModalAction& action, int height, QWidget* parent = nullptr);

    const ModalAction& action() const { return action_; }
    // Presses the default action among `buttons`, if there is one.
    static void clickDefault(const QList<ActionButton*>& buttons);
    // The corners it shares with its rounded panel, so its highlight stays inside.
    void setRoundedCorners(int corners, double radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    ModalAction action_;
    int height_;
    int corners_ = 0;
    double radius_ = 0;
};

}  // namespace vorn
