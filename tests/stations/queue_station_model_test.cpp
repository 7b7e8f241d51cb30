// What the queue stations decide without widgets: the card's button, the detail
// page's actions, the camera's side panel, the Santa display and the overview.

#include "qt_printers.h"
#include "stations/overview_model.h"
#include "stations/queue_station_model.h"
#include "stations/santa_model.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The flag matters in three states: false, true and absent. The other fields keep their defaults,
// so the flag is the one thing that differs between the registrations made here.
Registration withActive(std::optional<bool> active)
{
    Registration r;
    r.isQueueActive = active;
    return r;
}

// The status goes through fromLatin1, so pass plain ASCII stage names such as "checked_in".
Registration withStatus(qint64 id, const char* status)
{
    Registration r;
    r.id = id;
    r.status = QString::fromLatin1(status);
    return r;
}

TEST(CardAction, WaitingMeansExactlyFalse)
{
    // The camera's Start is the only row that sets the third member of CardAction to true; the
    // other rows leave it at its default. The camera's Start is also the one that opens a
    // confirmation in the widget tests.
    const struct {
        QueueStationKind kind;
        CardAction waiting;
        CardAction started;
    } cases[] = {
        {QueueStationKind::elf, {"Start", StageMove::start}, {"Done", StageMove::advance}},
        {QueueStationKind::camera,
         {"Start", StageMove::start, true},
         {"Done", StageMove::advance}},
        {QueueStationKind::preview,
         {"Start", StageMove::start},
         {"To Checkout", StageMove::advance}},
        {QueueStationKind::checkout,
         {"Start", StageMove::start},
         {"Complete", StageMove::advance}},
    };
    // An absent flag is held to the same expectation as true. Deciding by "not true" instead of
    // "exactly false" would offer Start to a customer whose flag is missing, and the third check
    // would fail.
    for (const auto& c : cases) {
        EXPECT_EQ(cardActionFor(c.kind, withActive(false)), c.waiting);
        EXPECT_EQ(cardActionFor(c.kind, withActive(true)), c.started);
        EXPECT_EQ(cardActionFor(c.kind, withActive(std::nullopt)), c.started)
            << "absent counts as started";
    }
}

TEST(DetailActions, PerStationAndCameraStartsWithoutConfirmation)
{
    using L = QList<StationDetailAction>;
    // Whole lists are compared, so a missing action, an extra one or a different order fails as
    // well as a wrong label.
    EXPECT_EQ(detailActionsFor(QueueStationKind::camera, withActive(false)),
              (L{{"Start", Tint::green, StageMove::start}}));
    EXPECT_EQ(detailActionsFor(QueueStationKind::camera, withActive(std::nullopt)),
              (L{{"Done", Tint::green, StageMove::advance}}));
    // The elf's page offers Mark Done even where the flag is false, while the elf's card shows
    // Start for the same registration. The card and the page follow separate rules.
    EXPECT_EQ(detailActionsFor(QueueStationKind::elf, withActive(false)),
              (L{{"Mark Done", Tint::green, StageMove::advance}}));
    EXPECT_EQ(detailActionsFor(QueueStationKind::preview, withActive(true)),
              (L{{"Send to Checkout", Tint::green, StageMove::advance},
                 {"Retake", Tint::indigo, StageMove::retake}}));
    // The order is part of the contract: the widget test for the checkout clicks
    // actionButtons()[1] and expects returnToQueue to be sent.
    EXPECT_EQ(detailActionsFor(QueueStationKind::checkout, withActive(true)),
              (L{{"Complete", Tint::green, StageMove::advance},
                 {"Return", Tint::orange, StageMove::returnToQueue}}));
}

TEST(CameraSidebar, HiddenSectionsAndUnmentionedOnesVisible)
{
    // Ids 1 to 3 each belong to one section. Id 4 is checked in and belongs to none of them, so it
    // must not turn up in the panel.
    const QList<Registration> regs = {withStatus(1, "previewing"), withStatus(2, "checkout"),
                                      withStatus(3, "complete"), withStatus(4, "checked_in")};
    // A default config mentions no section, and a section that is not mentioned is shown, so all
    // three come back.
    const QList<SidebarSection> all = cameraSidebar(regs, StationConfig{});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].title, QStringLiteral("Preview"));
    EXPECT_EQ(all[0].entries.size(), 1);
    EXPECT_EQ(all[1].entries.first().id, 2);
    EXPECT_TRUE(all[2].retakeButtons);

    StationConfig config;
    // Visibility is looked up by station first and by section second. A hidden section is left out
    // of the result instead of being returned empty, so the later ones move up: "completed" goes
    // from index 2 to index 1.
    config.sectionVisibility[QStringLiteral("camera")] = {{QStringLiteral("checkout"), false}};
    config.sectionVisibility[QStringLiteral("host")] = {{QStringLiteral("preview"), false}};
    const QList<SidebarSection> some = cameraSidebar(regs, config);
    ASSERT_EQ(some.size(), 2);
    EXPECT_EQ(some[0].key, QStringLiteral("preview")) << "the host's setting is not the camera's";
    EXPECT_EQ(some[1].key, QStringLiteral("completed"));

    // This assignment replaces the camera's whole inner map. With all three sections off the list
    // is empty, which the station shows as a hidden side panel.
    config.sectionVisibility[QStringLiteral("camera")] = {{QStringLiteral("preview"), false},
                                                          {QStringLiteral("checkout"), false},
                                                          {QStringLiteral("completed"), false}};
    EXPECT_TRUE(cameraSidebar(regs, config).isEmpty()) << "no panel at all";
}

TEST(CameraSidebar, CompletedShowsTheLastTwentyLastFirst)
{
    QList<Registration> regs;
    // Completed guests 1 to 25 alternate with checked-in guests 101 to 125. The status has to be
    // filtered before the limit is applied: the last twenty rows of this mixed list hold just ten
    // completed guests.
    for (qint64 id = 1; id <= 25; ++id) {
        regs.append(withStatus(id, "complete"));
        regs.append(withStatus(100 + id, "checked_in"));
    }
    const SidebarSection completed = cameraSidebar(regs, StationConfig{}).last();
    ASSERT_EQ(completed.entries.size(), 20);
    // Twenty of twenty-five, newest first, run from 25 down to 6. Ids 1 to 5 are the ones dropped.
    EXPECT_EQ(completed.entries.first().id, 25);
    EXPECT_EQ(completed.entries.last().id, 6);
}

TEST(CameraEmpty, MessageFollowsWalkIns)
{
    // The camera's widget test reaches the same two texts through cameraWalkInEnabled in the
    // station config.
    EXPECT_EQ(cameraEmptyMessage(true), QStringLiteral("Use + Walk-In or wait for check-ins"));
    EXPECT_EQ(cameraEmptyMessage(false), QStringLiteral("Waiting for check-ins from Host Station"));
}

TEST(SantaView, ReadyThenTheHeadOfTheQueue)
{
    EXPECT_TRUE(santaView({}).ready);

    // Value-initialised: at -O2 g++ 12 takes the optional text assigned below for
    // uninitialised memory otherwise.
    Registration first{};
    first.firstName = QStringLiteral("Nora");
    // Semicolons become a comma and a space, and the parts are not trimmed. The space before "Liv"
    // therefore survives, and the expected text has two spaces there.
    first.childName = QStringLiteral("Ida;Tom; Liv");
    first.groupSize = 4;
    // "Wish" comes before "Allergy" on purpose: the notes must keep the order they were given in,
    // which a map sorted by key would turn round.
    first.structuredNotes =
        StructuredNotes{{QStringLiteral("Wish"), QStringLiteral("A sled")},
                        {QStringLiteral("Allergy"), QStringLiteral("Cats")}};
    // No group size and no children are set here, so the group and children texts must come out
    // empty.
    Registration second;
    second.firstName = QStringLiteral("Sam");

    const SantaView one = santaView({first});
    EXPECT_FALSE(one.ready);
    EXPECT_EQ(one.initials, QStringLiteral("N")) << "empty last name: one initial";
    EXPECT_EQ(one.fullName, QStringLiteral("Nora "));
    EXPECT_EQ(one.children, QStringLiteral("Ida, Tom,  Liv"));
    EXPECT_EQ(one.group, QStringLiteral("Group of 4"));
    EXPECT_EQ(one.notes, (QStringList{"Wish: A sled", "Allergy: Cats"}));
    EXPECT_EQ(one.moreWaiting, QString()) << "nobody behind";

    // The count is the length of the queue less the one at its head: two guests give 1 and three
    // give 2.
    EXPECT_EQ(santaView({first, second}).moreWaiting, QStringLiteral("1 more waiting"));
    EXPECT_EQ(santaView({second, first, first}).moreWaiting, QStringLiteral("2 more waiting"));
    EXPECT_EQ(santaView({second}).group, QString());
    EXPECT_EQ(santaView({second}).children, QString());
}

TEST(Overview, TotalCountsEveryoneRowsOnlyTheStages)
{
    QList<Registration> day;
    const char* statuses[] = {"registered", "checked_in",   "elf_processed", "photographed",
                              "previewing", "checkout",     "complete",      "complete",
                              "cancelled",  "no_show"};
    qint64 id = 0;
    for (const char* status : statuses) {
        day.append(withStatus(++id, status));
    }
    day[8].status = QStringLiteral("cancelled");
    day[9].status = QStringLiteral("cancelled");

    EXPECT_TRUE(overviewTiles(std::nullopt, day.size()).isEmpty()) << "before the first answer";
    OverviewStats stats;
    // The two possible sources of the total are given different numbers, 99 here and 10 in the
    // list, so the Total tile shows which one was read. Waiting does take its 3 from these stats.
    stats.totalRegistered = 99;
    stats.totalWaiting = 3;
    const QList<OverviewTile> tiles = overviewTiles(stats, day.size());
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0], (OverviewTile{"Total", 10, Tint::text})) << "the list, not total_registered";
    EXPECT_EQ(tiles[1], (OverviewTile{"Waiting", 3, Tint::orange}));
    EXPECT_EQ(tiles[2].label, QStringLiteral("In Progress"));
    EXPECT_EQ(tiles[3].tint, Tint::green);

    const QList<StationStat> rows = stageBreakdown(day);
    ASSERT_EQ(rows.size(), 7);
    qint64 sum = 0;
    for (const StationStat& row : rows) {
        sum += row.count;
    }
    // Ten registrations less the two cancelled ones leave 8 spread over the seven stage rows.
    // Cancelled guests count in the Total tile but have no row.
    EXPECT_EQ(sum, 8);
    // The rows follow the order of the stages, with Checked In second and Complete last. The two
    // completed guests share one row.
    EXPECT_EQ(rows[6], (StationStat{"Complete", 2, Tint::green}));
    EXPECT_EQ(rows[1], (StationStat{"Checked In", 1, Tint::accent}));
}

}  // namespace
