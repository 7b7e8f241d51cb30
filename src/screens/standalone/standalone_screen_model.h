#pragma once

#include "services/standalone_store.h"
#include "theme/system_colors.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// What the walk-in queue screen shows, apart from how it is drawn.

// The lanes stand side by side from this width on, and are stacked below it.
inline constexpr int kStandaloneBoardWidth = 720;

enum class StandaloneLayout { board, stacked };
StandaloneLayout standaloneLayoutFor(int width);

// One lane of the queue: a status, how its guests look, and what it shows when
// it is empty. Colours are named, not resolved, so that they follow the light
// or dark look at the time they are drawn.
struct Lane {
    StandaloneStatus status = StandaloneStatus::walkin;
    QString title;
    char16_t icon = 0;
    SystemColor color = SystemColor::orange;
    QList<StandaloneEntry> guests;
    std::optional<QString> actionLabel;  // the card's quick action (advance)
    SystemColor actionColor = SystemColor::green;
    char16_t emptyIcon = 0;
    QString emptyTitle;
    QString emptyMessage;  // empty when there is none
    // Only the resolved lane offers to clear itself, and only when it holds someone.
    bool offersClearAll = false;

    bool operator==(const Lane&) const = default;
};

// The three lanes in the order walk-in, in progress, resolved, each with its
// guests in the order they were added.
QList<Lane> standaloneLanes(const QList<StandaloneEntry>& entries);
// How a lane of `status` looks, without guests.
Lane standaloneLane(StandaloneStatus status);

// 12-hour clock: "12:05 AM", "1:40 PM".
QString formatTime(const QDateTime& time);

// The card's second line: the group (when more than one), the phone, the
// e-mail and the time added, joined with " · ".
QString entryDetailLine(const StandaloneEntry& entry);

// --- Detail sheet ------------------------------------------------------------

struct EntryDetailRow {
    QString label;
    QString value;
    bool wraps = false;  // a long text shown in full under its label

    bool operator==(const EntryDetailRow&) const = default;
};

struct EntryDetail {
    QString name;
    QString statusLabel;
    SystemColor statusColor = SystemColor::orange;
    QList<EntryDetailRow> rows;
    std::optional<QString> advanceLabel;   // "Start" or "Resolve"
    std::optional<QString> moveBackLabel;  // "Back to Walk-In" or "Back to In Progress"
};

EntryDetail entryDetail(const StandaloneEntry& entry);

// --- Form sheet --------------------------------------------------------------

// What the form's inputs hold at the moment.
struct WalkInFormValues {
    QString name;
    QString email;
    QString phone;
    qint64 groupSize = 1;
    QString notes;
};

WalkInFormValues walkInFormValues(const StandaloneEntry& entry);

// Which optional inputs the form shows: those turned on in the settings, and
// any other that already holds something (so editing never hides a guest's
// details).
struct WalkInFormVisibility {
    bool email = false;
    bool phone = false;
    bool groupSize = false;
    bool notes = false;

    bool operator==(const WalkInFormVisibility&) const = default;
};

WalkInFormVisibility walkInFormVisibility(const StandaloneFields& fields,
                                          const WalkInFormValues& values);

// The guest the form would save: trimmed texts, empty ones absent. None when
// the name is blank, the one thing the form requires.
std::optional<StandaloneGuest> walkInGuest(const WalkInFormValues& values);

}  // namespace vorn
