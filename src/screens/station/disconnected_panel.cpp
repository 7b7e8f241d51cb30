/*
 * Lays out a centred offline icon, a message, a spinner and two buttons for a station without
 * data. Text and visibility come in through setView, while the buttons start work on AppState
 * directly, so a click alters nothing here until a new view is set.
 */
#include "screens/station/disconnected_panel.h"

#include "kit/button.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QVBoxLayout>

namespace vorn {

DisconnectedPanel::DisconnectedPanel(AppState& state, QWidget* parent)
    : QWidget(parent),
      message_(new ThemedLabel({}, TextRole::secondary, fonts::sized(17, QFont::DemiBold))),
      spinner_(new Spinner(24)),
      relaunch_(new Button(tr("Relaunch Core"), Button::Kind::filled)),
      retry_(new Button(tr("Retry"), Button::Kind::tinted))
{
    // The column is installed on the panel, so each widget added below gets the panel as its
    // parent and is deleted with it.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new ThemedLabel(QString(QChar(icons::wifiOff)), TextRole::secondary,
                                 fonts::icon(48));
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(tr("Offline"));
    column->addWidget(icon);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(relaunch_, 0, Qt::AlignHCenter);
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Both wait for a view that asks for them; retry has no such switch and stays on offer.
    spinner_->hide();
    relaunch_->hide();

    // The lambda keeps a reference to the state, which must therefore outlive the panel.
    connect(relaunch_, &QAbstractButton::clicked, this, [&state] { detach(state.relaunchCore(), "relaunching the Core"); });
    connect(retry_, &QAbstractButton::clicked, this, [&state] { detach(state.loadData(), "the data poll"); });
}

void DisconnectedPanel::setView(const DisconnectedPanelView& view)
{
    message_->setText(view.message);
    spinner_->setVisible(view.relaunching);
    relaunch_->setVisible(view.offerRelaunch);
}

}  // namespace vorn
