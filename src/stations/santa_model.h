#pragma once

#include "models/registration.h"

#include <QStringList>

namespace vorn {

// What the Santa display shows: "Ready" for an empty queue, otherwise the first
// customer in large type. Empty texts are lines not shown.
struct SantaView {
    bool ready = true;
    QString initials;
    QString fullName;
    QString children;     // ";" between names shown as ", "
    QString group;        // "Group of N" for more than one
    QStringList notes;    // "key: value", in the order sent
    QString moreWaiting;  // "N more waiting" when others queue behind

    bool operator==(const SantaView&) const = default;
};

SantaView santaView(const QList<Registration>& queue);

}  // namespace vorn
