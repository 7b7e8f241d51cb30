/*
 * Runs the walk-in as coroutines: askWalkIn waits for the sheet's registration, and
 * openWalkInSheet builds on it and may add the package page. The state is held by reference across
 * the waits, so it has to outlive them.
 */
#include "screens/walkin/open_walk_in.h"

#include "kit/bottom_sheet.h"
#include "screens/walkin/package_select_sheet.h"
#include "screens/walkin/walk_in_sheet.h"
#include "services/app_state.h"

#include <QPointer>

namespace vorn {

QCoro::Task<std::optional<Registration>> askWalkIn(AppState& state, QWidget* host,
                                                   WalkInMode mode)
{
    QCoro::Task<std::optional<Registration>> shown =
        BottomSheet::show<Registration>(host, new WalkInSheet(state, mode));
    const std::optional<Registration> created = co_await std::move(shown);
    co_return created;
}

QCoro::Task<std::optional<Registration>> openWalkInSheet(AppState& state, QWidget* host,
                                                         WalkInMode mode)
{
    // The host can be deleted while the sheet is open, so it is checked through this guard after
    // the wait.
    const QPointer<QWidget> guard(host);
    QCoro::Task<std::optional<Registration>> shown = askWalkIn(state, host, mode);
    const std::optional<Registration> created = co_await std::move(shown);
    if (!created || !guard || !guard->isVisible() || !state.catalogAvailable()) {
        co_return created;
    }
    QCoro::Task<std::optional<bool>> choosing = PackageSelectSheet::show(guard, state, *created);
    // The answer is not used: the registration is returned whether or not a package was chosen.
    co_await std::move(choosing);
    co_return created;
}

}  // namespace vorn
