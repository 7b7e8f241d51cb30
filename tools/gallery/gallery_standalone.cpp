// The walk-in queue of Standalone mode: the board and the stacked list, empty
// and busy, the guest's detail sheet and the form; the settings pages it opens.

#include "gallery.h"
#include "kit/bottom_sheet.h"
#include "kit/navigator.h"
#include "run_task.h"
#include "screens/settings/pages/mode_settings_page.h"
#include "screens/settings/pages/standalone_fields_page.h"
#include "screens/settings/settings_screen.h"
#include "screens/standalone/entry_detail_sheet.h"
#include "screens/standalone/standalone_screen.h"
#include "screens/standalone/walk_in_form_sheet.h"

namespace vorn::gallery {

namespace {

// Adds a guest as if the desk clock stood at the given time and returns the new id. The clock is
// left at that time, so a caller that adds several guests has to set it again at the end.
QString addGuest(Fixture& f, QTime at, StandaloneGuest guest, int moves = 0)
{
    // Set before the guest is added, so that the entry is made at its own arrival time.
    f.platform.clock.current = QDateTime(QDate(2026, 12, 16), at);
    const QString id = test::runTask(f.standalone->add(std::move(guest))).id;
    // Moves the guest on by one stage per step: 0 leaves a newcomer where it starts, and 2 takes
    // it to resolved. These moves happen at the arrival time too, as the clock stands still.
    for (int i = 0; i < moves; ++i) {
        f.standalone->advance(id);
    }
    return id;
}

// A desk in the middle of the morning; returns the id of the first guest.
QString busyDesk(Fixture& f)
{
    // The mode is chosen before the guests are added. Seven follow: three stay where they start,
    // two move on once and two move on twice, so no stage of the queue is empty.
    f.state->settings().setAppMode(AppMode::standalone);
    const QString first =
        addGuest(f, QTime(9, 7),
                 {.name = QStringLiteral("Mary Smith"),
                  .email = QStringLiteral("mary.smith@example.com"),
                  .phone = QStringLiteral("(555) 201-3344"),
                  .groupSize = 3,
                  .notes = QStringLiteral("Twins in matching elf costumes; grandma joins at "
                                          "eleven and would like a print for the fridge.")});
    addGuest(f, QTime(9, 12),
             {.name = QStringLiteral("Jordan Lee"), .email = QStringLiteral("jlee@example.com")});
    // A very long name with no email, to show how a card copes with both.
    addGuest(f, QTime(9, 20),
             {.name = QStringLiteral("Alexandria Catherine Montgomery-Whitfield"),
              .phone = QStringLiteral("(555) 877-1200"),
              .groupSize = 2});
    addGuest(f, QTime(8, 45),
             {.name = QStringLiteral("The Okafor Family"),
              .groupSize = 5,
              .notes = QStringLiteral("Wheelchair access")},
             1);
    addGuest(f, QTime(8, 58), {.name = QStringLiteral("Priya Patel")}, 1);
    addGuest(f, QTime(8, 15), {.name = QStringLiteral("Sam Wilson"), .groupSize = 4}, 2);
    addGuest(f, QTime(8, 30), {.name = QStringLiteral("Noah Brown")}, 2);
    // The last guest added left the clock at 8:30, before five of the arrivals. At 9:30 they all
    // lie in the past, from 10 minutes ago for the 9:20 guest to 75 for the one from 8:15.
    f.platform.clock.current = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    return first;
}

// Sets the mode itself, because the empty boards and the form with an error don't go through
// busyDesk(). For the others it repeats the same value.
Navigator* standaloneScreen(Fixture& f)
{
    f.state->settings().setAppMode(AppMode::standalone);
    return new Navigator(new StandaloneScreen(*f.state, *f.standalone));
}

// Returns the navigator it was given, so an entry can present a sheet in its return statement or
// lay a second one over the first.
Navigator* withSheet(Navigator* navigator, Sheet* sheet)
{
    BottomSheet::present(navigator, sheet);
    return navigator;
}

}  // namespace

// No guests are added, so the board is seen with empty columns.
VORN_GALLERY({.screen = "standalone",
              .state = "board-empty",
              .build = [](Fixture& f) { return standaloneScreen(f); }});

VORN_GALLERY({.screen = "standalone",
              .state = "board-busy",
              .size = {1180, 760},
              .build = [](Fixture& f) {
                  busyDesk(f);
                  return standaloneScreen(f);
              }});

// Built exactly like the busy board above; just the width differs, 720 instead of 1180.
VORN_GALLERY({.screen = "standalone",
              .state = "board-narrowest",
              .size = {720, 640},
              .build = [](Fixture& f) {
                  busyDesk(f);
                  return standaloneScreen(f);
              }});

VORN_GALLERY({.screen = "standalone",
              .state = "stacked-empty",
              .size = {480, 860},
              .build = [](Fixture& f) { return standaloneScreen(f); }});

// The same guests again at 480 wide, where the stages are stacked. The extra height makes room for
// them below one another.
VORN_GALLERY({.screen = "standalone",
              .state = "stacked-busy",
              .size = {480, 1100},
              .build = [](Fixture& f) {
                  busyDesk(f);
                  return standaloneScreen(f);
              }});

VORN_GALLERY({.screen = "standalone",
              .state = "detail-sheet",
              .size = {1024, 860},
              .build = [](Fixture& f) {
                  // The desk is filled before the sheet is made, as the sheet is given an id that
                  // must already exist.
                  const QString id = busyDesk(f);
                  return withSheet(standaloneScreen(f), new EntryDetailSheet(*f.standalone, id));
              }});

VORN_GALLERY({.screen = "standalone",
              .state = "detail-sheet-resolved",
              .size = {480, 800},
              .build = [](Fixture& f) {
                  busyDesk(f);
                  // Taking the first element needs at least one resolved guest, which busyDesk()
                  // provides by moving two of them on twice.
                  const QString id = f.standalone->byStatus(StandaloneStatus::resolved)[0].id;
                  return withSheet(standaloneScreen(f), new EntryDetailSheet(*f.standalone, id));
              }});

// Without an entry the form adds a guest; the edit picture below passes one.
VORN_GALLERY({.screen = "standalone",
              .state = "form-add",
              .size = {1024, 768},
              .build = [](Fixture& f) {
                  busyDesk(f);
                  return withSheet(standaloneScreen(f), new WalkInFormSheet(*f.standalone));
              }});

VORN_GALLERY({.screen = "standalone",
              .state = "form-add-all-fields-error",
              .size = {480, 900},
              .build = [](Fixture& f) {
                  // The optional fields are switched on before the form is made, so it is built
                  // with all four of them.
                  f.standalone->fields() = {
                      .email = true, .phone = true, .groupSize = true, .notes = true};
                  auto* form = new WalkInFormSheet(*f.standalone);
                  Navigator* navigator = withSheet(standaloneScreen(f), form);
                  // Submitted with nothing filled in, after the sheet is on screen, so the form
                  // shows its error instead of adding a guest.
                  form->submit();
                  return navigator;
              }});

VORN_GALLERY({.screen = "standalone",
              .state = "form-edit",
              .size = {1024, 860},
              .build = [](Fixture& f) {
                  const QString id = busyDesk(f);
                  // The navigator is kept because two sheets go onto it in turn: the guest's
                  // details first, then the form over them, filled from the same entry.
                  Navigator* navigator = standaloneScreen(f);
                  withSheet(navigator, new EntryDetailSheet(*f.standalone, id));
                  return withSheet(navigator,
                                   new WalkInFormSheet(*f.standalone, f.standalone->entry(id)));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "standalone",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  f.state->settings().setAppMode(AppMode::standalone);
                  return new Navigator(new SettingsScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "app-mode",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  f.state->settings().setAppMode(AppMode::standalone);
                  return new Navigator(new ModeSettingsPage(*f.state));
              }});

// Shows the coordinated mode as the current one, where the wider entry above shows standalone.
VORN_GALLERY({.screen = "settings",
              .state = "app-mode-narrow",
              .size = {400, 640},
              .build = [](Fixture& f) {
                  f.state->settings().setAppMode(AppMode::coordinated);
                  return new Navigator(new ModeSettingsPage(*f.state));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "walk-in-fields",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  // Changes the walk-in fields in place through the returned reference, before the
                  // page is built, so the page opens with email switched on.
                  f.standalone->fields().email = true;
                  return new Navigator(new StandaloneFieldsPage(*f.standalone));
              }});

}  // namespace vorn::gallery
