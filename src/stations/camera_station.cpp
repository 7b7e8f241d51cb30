/*
 * Adds to the queue station a walk-in button in the title row, a schedule strip at the top of the
 * column and a side panel at the end of the row. renderMore derives the visibility of the button
 * and the panel from the app state on each call, so neither keeps a copy that could go stale.
 * Starting a customer runs through a coroutine that asks first and moves the registration only
 * after Confirm. A retake from the side panel is sent without asking.
 */
#include "stations/camera_station.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/themed_label.h"
#include "screens/schedule/schedule_strip_panel.h"
#include "screens/walkin/open_walk_in.h"
#include "services/app_state.h"
#include "stations/camera_side_panel.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The dialog's content: who is about to be photographed.
QWidget* confirmationContent(const Registration& r)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The labels are created without a parent; adding them to the column hands them to `content`,
    // which deletes them with itself.
    const auto add = [column](const QString& text, TextRole role, const QFont& font) {
        auto* label = new ThemedLabel(text, role, font);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    add(r.fullName(), TextRole::text, fonts::sized(18, QFont::Bold));
    if (const QString code = shownCode(r); !code.isEmpty()) {
        add(code, TextRole::accent, fonts::sized(15, QFont::DemiBold));
    }
    if (r.childName && !r.childName->isEmpty()) {
        add(*r.childName, TextRole::secondary, fonts::sized(14));
    }
    return content;
}

QList<ModalAction> confirmationActions()
{
    // The order matters: askAndStart goes on only for answer 1, the position of Confirm when
    // counting from 0.
    return {{QObject::tr("Cancel"), ActionStyle::cancel},
            {QObject::tr("Confirm"), ActionStyle::normal, true}};
}

}  // namespace

CameraStation::CameraStation(AppState& state, QWidget* parent)
    : QueueStation(QueueStationKind::camera, state, parent),
      walkIn_(new Button(tr("+ Walk-In"), Button::Kind::filled)),
      schedule_(new ScheduleStripPanel(state)),
      sidePanel_(new CameraSidePanel([this](const Registration& r) { showDetail(r); },
                                     [this](const Registration& r) {
                                         // `this->` is needed because the constructor's parameter
                                         // `state` hides the member function of the same name.
                                         detach(this->state().move(StageMove::retake, r.id),
                                                "a customer's move");
                                     }))
{
    walkIn_->setSize(Button::Size::small);
    titleRow()->addWidget(walkIn_, 0, Qt::AlignVCenter);
    connect(walkIn_, &QAbstractButton::clicked, this, [this] {
        detach(openWalkInSheet(this->state(), this, WalkInMode::capture), "a walk-in at the camera");
    });
    // Index 0 puts the strip above whatever the base class has already placed in the column.
    column()->insertWidget(0, schedule_);
    row()->addWidget(sidePanel_);
}

QString CameraStation::emptyMessage() const
{
    return cameraEmptyMessage(state().showWalkIn());
}

void CameraStation::renderMore()
{
    walkIn_->setVisible(state().showWalkIn());
    const QList<SidebarSection> sections = cameraSidebar(state().registrations(), state().config());
    // Without sections the whole panel goes, so the queue gets its width back.
    sidePanel_->setVisible(!sections.isEmpty());
    sidePanel_->setSections(sections);
}

void CameraStation::confirmStart(const Registration& registration)
{
    askAndStart(registration);
}

// Takes the registration by value: the coroutine is suspended while the dialog is open, and the
// caller's reference need not last that long.
QCoro::Task<> CameraStation::askAndStart(Registration registration)
{
    QPointer<CameraStation> guard(this);
    const std::optional<int> choice =
        co_await Dialog::show(this, tr("Confirm Customer"), QString(), confirmationActions(),
                              confirmationContent(registration));
    // An empty answer also differs from 1, so closing the dialog without a choice counts as
    // Cancel. The guard comes first because the station may have been destroyed while the dialog
    // was open.
    if (!guard || choice != 1) {
        co_return;
    }
    co_await state().move(StageMove::start, registration.id);
}

}  // namespace vorn
