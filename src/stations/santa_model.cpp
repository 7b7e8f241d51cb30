/*
 * Reduces the queue to a plain SantaView that can be compared and drawn without it: the first
 * entry supplies the customer's texts, and those behind it only a count.
 */
#include "stations/santa_model.h"

#include "widgets/customer_detail_model.h"

#include <QObject>

namespace vorn {

SantaView santaView(const QList<Registration>& queue)
{
    SantaView view;
    if (queue.isEmpty()) {
        return view;
    }
    const Registration& r = queue.first();
    view.ready = false;
    view.initials = initialsOf(r.firstName, r.lastName);
    view.fullName = r.fullName();
    // replace() edits in place, so it works on a copy: "Ana;Ben" becomes "Ana, Ben".
    if (r.childName && !r.childName->isEmpty()) {
        view.children = QString(*r.childName).replace(u';', QStringLiteral(", "));
    }
    if (r.groupSize > 1) {
        view.group = QObject::tr("Group of %1").arg(r.groupSize);
    }
    if (r.structuredNotes) {
        for (const auto& [key, value] : *r.structuredNotes) {
            view.notes.append(key + QStringLiteral(": ") + value);
        }
    }
    if (queue.size() > 1) {
        view.moreWaiting = QObject::tr("%1 more waiting").arg(queue.size() - 1);
    }
    return view;
}

}  // namespace vorn
