/*
 * Holds the rules that set the queue stations apart, as functions without state: how each looks,
 * which move a customer's card or detail page offers, and what the camera's sidebar lists. The
 * choice of move rests on the station's kind and, where it matters, on isWaiting().
 */
#include "stations/queue_station_model.h"

#include "theme/icons.h"

#include <QObject>

namespace vorn {

QueueStationLook queueStationLook(QueueStationKind kind)
{
    // The switch names each kind without a default, so a compiler can warn when a new one is
    // added. The elf alone has no search and hides its title while the queue is empty.
    switch (kind) {
        case QueueStationKind::elf:
            return {QStringLiteral("elf"), QObject::tr("Elf Queue"), Tint::purple,
                    icons::autoAwesome, QObject::tr("No customers waiting"), false, true};
        case QueueStationKind::camera:
            return {QStringLiteral("camera"), QObject::tr("Camera Queue"), Tint::accent,
                    icons::photoCamera, QObject::tr("No customers in queue"), true, false};
        case QueueStationKind::preview:
            return {QStringLiteral("preview"), QObject::tr("Preview Queue"), Tint::indigo,
                    icons::photo, QObject::tr("No customers previewing"), true, false};
        case QueueStationKind::checkout:
            return {QStringLiteral("checkout"), QObject::tr("Checkout Queue"),
                    Tint::orange, icons::creditCard,
                    QObject::tr("No customers at checkout"), true, false};
    }
    return {};
}

// Whatever does not compare equal to false counts as started. Card buttons and the camera's detail
// page share this test, so they agree on who can be started.
bool isWaiting(const Registration& registration)
{
    return registration.isQueueActive == false;
}

// Reads nothing of the registration but its waiting state, which lets QueueStation prepare both
// actions from otherwise blank registrations.
CardAction cardActionFor(QueueStationKind kind, const Registration& registration)
{
    if (isWaiting(registration)) {
        // The last value asks for confirmation, for the camera only: its waiting customer gets
        // Start with a question, while a waiting customer at checkout is started at once.
        return {QObject::tr("Start"), StageMove::start, kind == QueueStationKind::camera};
    }
    switch (kind) {
        case QueueStationKind::elf:
        case QueueStationKind::camera:
            return {QObject::tr("Done"), StageMove::advance};
        case QueueStationKind::preview:
            return {QObject::tr("To Checkout"), StageMove::advance};
        case QueueStationKind::checkout:
            return {QObject::tr("Complete"), StageMove::advance};
    }
    return {};
}

QList<StationDetailAction> detailActionsFor(QueueStationKind kind, const Registration& registration)
{
    // Only the camera looks at the waiting state here. The other stations offer the same actions
    // for waiting and started customers, so their pages can advance someone who was never started.
    switch (kind) {
        case QueueStationKind::elf:
            return {{QObject::tr("Mark Done"), Tint::green, StageMove::advance}};
        case QueueStationKind::camera:
            // From the detail page the customer has been looked at: no confirmation.
            if (isWaiting(registration)) {
                return {{QObject::tr("Start"), Tint::green, StageMove::start}};
            }
            return {{QObject::tr("Done"), Tint::green, StageMove::advance}};
        case QueueStationKind::preview:
            return {{QObject::tr("Send to Checkout"), Tint::green, StageMove::advance},
                    {QObject::tr("Retake"), Tint::indigo, StageMove::retake}};
        case QueueStationKind::checkout:
            return {{QObject::tr("Complete"), Tint::green, StageMove::advance},
                    {QObject::tr("Return"), Tint::orange, StageMove::returnToQueue}};
    }
    return {};
}

QString cameraEmptyMessage(bool showWalkIn)
{
    return showWalkIn ? QObject::tr("Use + Walk-In or wait for check-ins")
                      : QObject::tr("Waiting for check-ins from Host Station");
}

QList<SidebarSection> cameraSidebar(const QList<Registration>& registrations,
                                    const StationConfig& config)
{
    constexpr qsizetype completedShown = 20;
    // Copies the matching registrations and keeps their order, which the completed section below
    // relies on.
    const auto withStatus = [&registrations](const QString& status) {
        QList<Registration> found;
        for (const Registration& r : registrations) {
            if (r.status == status) {
                found.append(r);
            }
        }
        return found;
    };

    QList<SidebarSection> sections;
    const QString camera = QStringLiteral("camera");
    // A section switched off in the config is left out altogether, while a visible one without
    // customers is still added with an empty list.
    if (config.sectionVisible(camera, QStringLiteral("preview"))) {
        sections.append({QStringLiteral("preview"), QObject::tr("Preview"), Tint::teal,
                         withStatus(QStringLiteral("previewing"))});
    }
    if (config.sectionVisible(camera, QStringLiteral("checkout"))) {
        sections.append({QStringLiteral("checkout"), QObject::tr("Checkout"), Tint::indigo,
                         withStatus(QStringLiteral("checkout"))});
    }
    if (config.sectionVisible(camera, QStringLiteral("completed"))) {
        QList<Registration> completed = withStatus(QStringLiteral("complete"));
        // Reversing before the cut keeps the end of the list: of 25 completed visits, indices 24
        // down to 5 remain. Cutting first would keep 0 to 19.
        std::reverse(completed.begin(), completed.end());
        // The minimum matters for short lists, as resize(20) on three visits would add 17 blank
        // ones.
        completed.resize(std::min(completed.size(), completedShown));
        sections.append({QStringLiteral("completed"), QObject::tr("Completed"), Tint::gray,
                         std::move(completed), true});
    }
    return sections;
}

}  // namespace vorn
