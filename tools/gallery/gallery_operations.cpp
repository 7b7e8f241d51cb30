// The manager pages in each state: asking the Core, the blocks of the day with
// ticks, the customer message, a closure done and one that failed, a device that
// may not use them; the customer search, the chosen message, its confirmation, a
// text sent and one that could not be.

#include "gallery.h"
#include "kit/action_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "ops_api.h"
#include "screens/operations/emergency_ops_page.h"
#include "screens/operations/messaging_ops_page.h"
#include "services/detached.h"
#include "state_shapes.h"

#include <QCoreApplication>

namespace vorn::gallery {

namespace {

Registration guest(qint64 id, const char* first, const char* last, const char* status,
                   bool synced)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    // The code is made from the id, padded with zeros to three digits: id 1 gives K037Q and id 4
    // gives K148Q. As 37 shares no factor with 1000, a number comes back only after 1000 ids.
    r.code = QStringLiteral("K%1Q").arg(id * 37 % 1000, 3, 10, QLatin1Char('0'));
    r.status = QString::fromLatin1(status);
    // Derived from the status, so it must come after the line that sets it.
    r.statusDisplay = Registration::displayNameForStatus(r.status);
    // An unsynced guest keeps the default syncId, which is what sets guest 3 apart from the others
    // in onCore.
    if (synced) {
        r.syncId = QStringLiteral("cloud-%1").arg(id);
    }
    return r;
}

// A manager's station on a Core with today's blocks and a few synced guests.
std::shared_ptr<test::OpsApi> onCore(Fixture& f)
{
    // The caller gets the same object that is installed as the backend, so it can still change the
    // answers after this function returns.
    auto api = std::make_shared<test::OpsApi>(f.platform.clock);
    api->capabilities->minuteChoices = {5, 10, 15, 30, 45};
    // The ids 101 and 102 are the ones the entries below tick, so they must stay in this list.
    // After the blocks come the reasons for closing and the suggested message.
    api->blocks = OperationsBlocks{
        {{101, QStringLiteral("12:00 PM – 1:00 PM · Santa Photos"), 6},
         {102, QStringLiteral("1:00 PM – 2:00 PM · Santa Photos"), 1},
         {103, QStringLiteral("2:00 PM – 3:00 PM · Pet Photos"), 0},
         {104, QStringLiteral("3:00 PM – 4:00 PM · Santa Photos"), 4}},
        {{QStringLiteral("weather"), QStringLiteral("Severe weather")},
         {QStringLiteral("staff"), QStringLiteral("Staffing")},
         {QStringLiteral("other"), QStringLiteral("Other")}},
        QStringLiteral("We're sorry — we have to close part of today's schedule and your visit "
                       "has been cancelled. We'll be in touch about a new time.")};
    // The four share the surname that messaging() searches for, one of them as part of a double
    // name.
    api->allTime = {guest(1, "Annabel", "Whitfield", "checked_in", true),
                    guest(2, "Hannah", "Whitfield", "registered", true),
                    guest(3, "Marcus", "Whitfield", "complete", false),
                    guest(4, "Ann", "Whitfield-Okafor", "photographed", true)};
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"),
                           StationType::camera);
    // The backend goes in after the station is set up, and the status is marked connected last, so
    // a page built afterwards finds both in place.
    f.state->connection().useBackend(api);
    test::editStatus(*f.state, [](ConnectionStatus& c) { c.connected = true; });
    return api;
}

void settle()
{
    // One answer can queue the next step, so a single pass may not be enough. The fixed count also
    // ends when an answer is held back on purpose, where waiting for completion would never
    // return.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

EmergencyOpsPage* emergency(Fixture& f, const std::function<void(test::OpsApi&)>& shape = {})
{
    // The order matters: onCore fills in the usual answers, the shape changes some of them, and
    // only then is the page built, so its first requests already meet the changed ones. An empty
    // shape is skipped, since calling it would throw.
    auto api = onCore(f);
    if (shape) {
        shape(*api);
    }
    auto* page = new EmergencyOpsPage(*f.state);
    settle();
    return page;
}

MessagingOpsPage* messaging(Fixture& f, bool select,
                            const std::function<void(test::OpsApi&)>& shape = {})
{
    auto api = onCore(f);
    if (shape) {
        shape(*api);
    }
    auto* page = new MessagingOpsPage(*f.state);
    settle();
    // The text is set before the search starts, and the events are run again afterwards so that
    // the results are there for the selection.
    page->searchField()->setText(QStringLiteral("whitfield"));
    detach(page->search(), "the gallery's search");
    settle();
    if (select) {
        // first() needs at least one result, so `select` must stay false for a shape that leaves
        // the search empty, as "no-match" does.
        page->toggle(page->model().results.first());
    }
    return page;
}

// Presses the action labelled `label` of the dialog on top, as a person would.
void press(Navigator* navigator, const char* label)
{
    // Runs the events first so that a dialog just asked for is on the overlay. With no modal or no
    // matching label nothing is clicked, and the picture shows whatever was open. The label is
    // compared exactly with the text on the button.
    settle();
    if (Modal* modal = navigator->overlay()->top()) {
        for (ActionButton* b : modal->findChildren<ActionButton*>()) {
            if (b->text() == QLatin1String(label)) {
                b->click();
            }
        }
    }
    settle();
}

template <typename Page>
void entry(const char* screen, const char* state, int height,
           std::function<Page*(Fixture&)> build,
           std::function<void(Page*, Navigator*)> then = {})
{
    // The page goes into its navigator before `then` runs, because `then` may open a dialog and
    // press() looks for it on that navigator's overlay. Page is a template parameter so that
    // `then` gets the concrete page and can call its own methods.
    add({.screen = QString::fromLatin1(screen),
         .state = QString::fromLatin1(state),
         .size = {820, height},
         .build = [build = std::move(build), then = std::move(then)](Fixture& f) -> QWidget* {
             Page* page = build(f);
             auto* navigator = new Navigator(page);
             if (then) {
                 then(page, navigator);
             }
             return navigator;
         }});
}

using Shape = std::function<void(test::OpsApi&)>;

void emergencyEntry(const char* state, int height, Shape shape,
                    std::function<void(EmergencyOpsPage*, Navigator*)> then = {})
{
    entry<EmergencyOpsPage>(
        "emergency-ops", state, height,
        [shape = std::move(shape)](Fixture& f) { return emergency(f, shape); }, std::move(then));
}

void closeTicked(EmergencyOpsPage* page, Navigator* navigator, const char* choice)
{
    // Ticks two blocks and starts the closure without waiting for it, so the flow can stand at its
    // dialog while this function goes on to press a button. A null choice leaves the dialog open.
    page->toggle(101);
    page->toggle(102);
    detach(page->declareClosure(), "the gallery's closure");
    if (choice) {
        press(navigator, choice);
    }
}

void messagingEntry(const char* state, int height, bool select, Shape shape,
                    std::function<void(MessagingOpsPage*, Navigator*)> then = {})
{
    entry<MessagingOpsPage>(
        "messaging-ops", state, height,
        [select, shape = std::move(shape)](Fixture& f) { return messaging(f, select, shape); },
        std::move(then));
}

void sendSelected(MessagingOpsPage* page, Navigator* navigator, const char* choice)
{
    // Relies on a guest being selected already, so the entries that use it pass true for `select`.
    // A null choice leaves the confirmation open.
    detach(page->send(), "the gallery's text");
    if (choice) {
        press(navigator, choice);
    }
}

// The lambda runs once, when the program's globals are initialised, and the constant exists only
// to make that happen. No widget may be made that early; the calls just store functions for later.
const int registerAll = [] {
    emergencyEntry("loading", 360, [](test::OpsApi& api) { api.holdCapabilities = true; });
    // A default-made value is an answer that grants nothing, whereas reset() in
    // "capabilities-error" leaves no answer at all. The "no-blocks" and "blocks-error" entries
    // differ in the same way.
    emergencyEntry("not-manager", 420,
                   [](test::OpsApi& api) { api.capabilities = OperationsCapabilities{}; });
    emergencyEntry("training", 420, [](test::OpsApi& api) { api.capabilities->training = true; });
    emergencyEntry("cloud-required", 420,
                   [](test::OpsApi& api) { api.capabilities->cloudReady = false; });
    emergencyEntry("capabilities-error", 360, [](test::OpsApi& api) { api.capabilities.reset(); });
    emergencyEntry("list", 760, {}, [](EmergencyOpsPage* page, Navigator*) {
        page->toggle(101);
        page->toggle(102);
    });
    emergencyEntry("no-blocks", 420, [](test::OpsApi& api) { api.blocks = OperationsBlocks{}; });
    emergencyEntry("blocks-error", 420, [](test::OpsApi& api) { api.blocks.reset(); });
    emergencyEntry("confirmation", 760, {}, [](EmergencyOpsPage* page, Navigator* navigator) {
        closeTicked(page, navigator, nullptr);
    });
    // The hold acts on the sending, not on the capabilities, so the page loads and the dialog
    // opens as usual, and the flow stops after the button is pressed.
    emergencyEntry(
        "closing", 760, [](test::OpsApi& api) { api.holdSends = true; },
        [](EmergencyOpsPage* page, Navigator* navigator) {
            closeTicked(page, navigator, "Declare Closure");
        });
    // The numbers match the ticked blocks in onCore: two blocks, and 6 + 1 = 7 from their last
    // fields.
    emergencyEntry(
        "result", 760, [](test::OpsApi& api) { api.closureAnswer = ClosureResult{2, 7}; },
        [](EmergencyOpsPage* page, Navigator* navigator) {
            closeTicked(page, navigator, "Declare Closure");
        });
    emergencyEntry(
        "failure", 800, [](test::OpsApi& api) { api.closureAnswer.reset(); },
        [](EmergencyOpsPage* page, Navigator* navigator) {
            closeTicked(page, navigator, "Declare Closure");
        });

    messagingEntry("loading", 360, false,
                   [](test::OpsApi& api) { api.holdCapabilities = true; });
    messagingEntry("not-manager", 420, false,
                   [](test::OpsApi& api) { api.capabilities = OperationsCapabilities{}; });
    messagingEntry("training", 420, false,
                   [](test::OpsApi& api) { api.capabilities->training = true; });
    messagingEntry("list", 560, false, {});
    messagingEntry("no-match", 420, false, [](test::OpsApi& api) { api.allTime.clear(); });
    messagingEntry("selected", 760, true, {});
    messagingEntry("confirmation", 760, true, {}, [](MessagingOpsPage* page, Navigator* navigator) {
        sendSelected(page, navigator, nullptr);
    });
    // The name in the answer is fixed text. It agrees with the first guest in onCore, so change
    // the two together.
    messagingEntry(
        "result", 760, true,
        [](test::OpsApi& api) {
            api.textAnswer = NotificationResult{false, QStringLiteral("Text sent to Annabel.")};
        },
        [](MessagingOpsPage* page, Navigator* navigator) {
            sendSelected(page, navigator, "Send");
        });
    // A refusal is still an answer, with its flag true and a reason to show. In "failure" below
    // there is no answer to read a reason from.
    messagingEntry(
        "refused", 760, true,
        [](test::OpsApi& api) {
            api.textAnswer = NotificationResult{true, QStringLiteral("No mobile number on file.")};
        },
        [](MessagingOpsPage* page, Navigator* navigator) {
            sendSelected(page, navigator, "Send");
        });
    messagingEntry(
        "failure", 760, true, [](test::OpsApi& api) { api.textAnswer.reset(); },
        [](MessagingOpsPage* page, Navigator* navigator) {
            sendSelected(page, navigator, "Send");
        });
    return 0;
}();

}  // namespace

}  // namespace vorn::gallery
