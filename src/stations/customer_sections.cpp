/*
 * Connects the order sections of a customer's page to the app state through a set of callbacks.
 * Each callback holds a guarded pointer and checks it when called, so a section that outlives the
 * state gets no backend and its other calls do nothing. customerSections gives each section its
 * own set.
 */
#include "stations/customer_sections.h"

#include "screens/walkin/package_select_sheet.h"
#include "services/app_state.h"
#include "services/detached.h"

#include <QPointer>

namespace vorn {

namespace {

// Pointer and registration are taken by value so that they live in the coroutine while the page is
// open.
QCoro::Task<> openPackagePage(QPointer<AppState> state, QWidget* context, Registration registration)
{
    if (!state) {
        co_return;
    }
    auto choosing = PackageSelectSheet::show(context, *state, std::move(registration));
    co_await std::move(choosing);
}

}  // namespace

OrderSectionHooks orderSectionHooks(AppState& state)
{
    const QPointer<AppState> guard(&state);
    OrderSectionHooks hooks;
    hooks.backend = [guard]() -> std::shared_ptr<Backend> {
        return guard ? guard->api() : nullptr;
    };
    hooks.choosePackages = [guard](QWidget* context, Registration registration) {
        return openPackagePage(guard, context, std::move(registration));
    };
    hooks.changed = [guard] {
        if (guard) {
            // The all-time list is marked stale before the reload starts. The reload runs
            // detached, so the section that reported the change does not wait for it.
            guard->invalidateAllTimeRegistrations();
            detach(guard->loadData(), "refreshing after a customer's change");
        }
    };
    return hooks;
}

QList<QWidget*> customerSections(AppState& state, const Registration& registration)
{
    QList<QWidget*> sections;
    if (state.catalogAvailable()) {
        // No parent is passed, so whoever receives the list has to place the sections in a widget
        // that owns them.
        sections.append(new PreBookSection(orderSectionHooks(state), registration));
    }
    sections.append(new OptInsSection(orderSectionHooks(state), registration));
    return sections;
}

}  // namespace vorn
