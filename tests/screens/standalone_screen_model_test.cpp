/*
 * Checks the plain values behind the Standalone screen, with no window or event loop: the layout
 * for a width, the lanes, the time and detail texts, and the walk-in form. Each test passes
 * hand-built input to a free function and compares what comes back. The tests share no state, just
 * the guest() helper that builds entries.
 */
#include "qt_printers.h"
#include "screens/standalone/standalone_screen_model.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The id is copied from the name before the name is moved away, so guests in one list need
// different names. The fixed time of 9:07 is what the detail tests expect as "9:07 AM".
StandaloneEntry guest(QString name, StandaloneStatus status = StandaloneStatus::walkin)
{
    StandaloneEntry e;
    e.id = name;
    e.name = std::move(name);
    e.status = status;
    e.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 7));
    return e;
}

TEST(StandaloneScreenModel, TheBoardStartsAt720)
{
    // The limit belongs to the board: 720 is wide enough, 719 is not. A width of 0 gives the
    // stacked layout.
    EXPECT_EQ(standaloneLayoutFor(719), StandaloneLayout::stacked);
    EXPECT_EQ(standaloneLayoutFor(720), StandaloneLayout::board);
    EXPECT_EQ(standaloneLayoutFor(0), StandaloneLayout::stacked);
}

TEST(StandaloneScreenModel, LanesInOrderWithTheirGuestsInTheOrderAdded)
{
    // The statuses are mixed on purpose: "a" is added first but is resolved, so it lands in the
    // last lane, while "b" and "d" share the first lane and keep their order.
    const QList<StandaloneEntry> entries = {
        guest(QStringLiteral("a"), StandaloneStatus::resolved),
        guest(QStringLiteral("b")),
        guest(QStringLiteral("c"), StandaloneStatus::inProgress),
        guest(QStringLiteral("d")),
    };
    const QList<Lane> lanes = standaloneLanes(entries);
    ASSERT_EQ(lanes.size(), 3);
    EXPECT_EQ(lanes[0].title, "Walk-In");
    EXPECT_EQ(lanes[0].color, SystemColor::orange);
    EXPECT_EQ(lanes[0].actionLabel, "Start");
    EXPECT_EQ(lanes[0].actionColor, SystemColor::green);
    EXPECT_EQ(lanes[0].emptyMessage, "Tap Add Walk-In below.");
    EXPECT_EQ(lanes[1].title, "In Progress");
    EXPECT_EQ(lanes[1].color, SystemColor::blue);
    EXPECT_EQ(lanes[1].actionLabel, "Resolve");
    EXPECT_TRUE(lanes[1].emptyMessage.isEmpty());
    EXPECT_EQ(lanes[2].title, "Resolved");
    EXPECT_EQ(lanes[2].color, SystemColor::green);
    EXPECT_FALSE(lanes[2].actionLabel.has_value());
    EXPECT_EQ(lanes[2].emptyTitle, "Resolved guests appear here");

    const auto names = [](const Lane& lane) {
        QStringList out;
        for (const StandaloneEntry& e : lane.guests) {
            out.append(e.name);
        }
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(names(lanes[0]), "b,d");
    EXPECT_EQ(names(lanes[1]), "c");
    EXPECT_EQ(names(lanes[2]), "a");
}

TEST(StandaloneScreenModel, OnlyAResolvedLaneWithGuestsOffersClearAll)
{
    // Gives one flag per lane, in lane order, so the third is Resolved. An empty queue still has
    // three lanes.
    const auto offers = [](const QList<StandaloneEntry>& entries) {
        QList<bool> out;
        for (const Lane& lane : standaloneLanes(entries)) {
            out.append(lane.offersClearAll);
        }
        return out;
    };
    EXPECT_EQ(offers({}), (QList<bool>{false, false, false}));
    EXPECT_EQ(offers({guest("w"), guest("p", StandaloneStatus::inProgress)}),
              (QList<bool>{false, false, false}));
    EXPECT_EQ(offers({guest("r", StandaloneStatus::resolved)}), (QList<bool>{false, false, true}));
}

TEST(StandaloneScreenModel, FormatTimeOnATwelveHourClock)
{
    // Hour 0 and hour 12 are both shown as 12, one with AM and one with PM, and 13:40 becomes 1:40
    // PM. Minutes keep two digits and hours do not, as in 9:07.
    const std::vector<std::pair<QTime, const char*>> cases = {
        {QTime(0, 5), "12:05 AM"},  {QTime(9, 7), "9:07 AM"},    {QTime(11, 59), "11:59 AM"},
        {QTime(12, 0), "12:00 PM"}, {QTime(13, 40), "1:40 PM"},  {QTime(23, 9), "11:09 PM"},
    };
    for (const auto& [time, expected] : cases) {
        EXPECT_EQ(formatTime(QDateTime(QDate(2026, 12, 16), time)), expected) << expected;
    }
}

TEST(StandaloneScreenModel, SecondLineGroupPhoneEmailTime)
{
    StandaloneEntry e = guest(QStringLiteral("Mary"));
    e.email = QStringLiteral("mary@example.com");
    EXPECT_EQ(entryDetailLine(e), "mary@example.com \u00B7 9:07 AM");

    // The parts have a fixed order: the email was set first, yet it comes after the group and the
    // phone.
    e.groupSize = 3;
    e.phone = QStringLiteral("(555) 201-3344");
    EXPECT_EQ(entryDetailLine(e),
              "Group of 3 \u00B7 (555) 201-3344 \u00B7 mary@example.com \u00B7 9:07 AM");

    // Empty texts are left out as absent ones are.
    e.groupSize = 1;
    // The phone is present but empty, while the email is absent. A group of one is not mentioned
    // either, so just the time is left.
    e.phone = QString();
    e.email = std::nullopt;
    EXPECT_EQ(entryDetailLine(e), "9:07 AM");
}

TEST(StandaloneScreenModel, DetailButtonsFollowTheStatus)
{
    // In the last two members, nullopt stands for a button that is not offered: a walk-in has
    // nothing to go back to, and a resolved guest has nothing to advance to.
    struct Case {
        StandaloneStatus status;
        const char* label;
        SystemColor color;
        std::optional<QString> advance;
        std::optional<QString> back;
    };
    const std::vector<Case> cases = {
        {StandaloneStatus::walkin, "Walk-In", SystemColor::orange, "Start", std::nullopt},
        {StandaloneStatus::inProgress, "In Progress", SystemColor::blue, "Resolve",
         "Back to Walk-In"},
        {StandaloneStatus::resolved, "Resolved", SystemColor::green, std::nullopt,
         "Back to In Progress"},
    };
    for (const Case& c : cases) {
        const EntryDetail d = entryDetail(guest(QStringLiteral("x"), c.status));
        EXPECT_EQ(d.statusLabel, c.label);
        EXPECT_EQ(d.statusColor, c.color) << c.label;
        EXPECT_EQ(d.advanceLabel, c.advance) << c.label;
        EXPECT_EQ(d.moveBackLabel, c.back) << c.label;
    }
}

TEST(StandaloneScreenModel, DetailRowsShowOnlyWhatTheGuestHas)
{
    StandaloneEntry e = guest(QStringLiteral("Mary"));
    e.groupSize = 2;
    e.email = QStringLiteral("mary@example.com");
    e.phone = QString();
    EXPECT_EQ(entryDetail(e).rows,
              (QList<EntryDetailRow>{{"Group Size", "2"},
                                     {"Email", "mary@example.com"},
                                     {"Added", "9:07 AM"}}));
    // New details take their own places, the phone before the email and the notes before the time
    // added. Of these rows, Notes alone sets the third value.
    e.notes = QStringLiteral("Twins");
    e.phone = QStringLiteral("555");
    EXPECT_EQ(entryDetail(e).rows,
              (QList<EntryDetailRow>{{"Group Size", "2"},
                                     {"Phone", "555"},
                                     {"Email", "mary@example.com"},
                                     {"Notes", "Twins", true},
                                     {"Added", "9:07 AM"}}));
}

TEST(StandaloneScreenModel, FormShowsTurnedOnFieldsAndAnyThatHoldSomething)
{
    const StandaloneFields defaults;
    EXPECT_EQ(walkInFormVisibility(defaults, {}),
              (WalkInFormVisibility{.email = false, .phone = false, .groupSize = true,
                                    .notes = false}));

    const StandaloneFields none{.email = false, .phone = false, .groupSize = false, .notes = false};
    // An empty form shows nothing when the fields are off, so its default group size must not
    // count as something held.
    EXPECT_EQ(walkInFormVisibility(none, {}), WalkInFormVisibility{});
    // Editing a guest whose details the settings no longer ask for.
    const WalkInFormValues held{.name = "Mary",
                                .email = "mary@example.com",
                                .phone = "555",
                                .groupSize = 2,
                                .notes = "Twins"};
    // With the settings all off, each field shows because it holds a value; for the group that is
    // a size of 2.
    EXPECT_EQ(walkInFormVisibility(none, held),
              (WalkInFormVisibility{.email = true, .phone = true, .groupSize = true,
                                    .notes = true}));
}

TEST(StandaloneScreenModel, FormSavesTrimmedTextsAndRequiresAName)
{
    // Spaces and tabs alone do not count as a name, so no guest results. In the next check an
    // email does not make up for the missing name.
    EXPECT_FALSE(walkInGuest({.name = "   \t ", .email = "", .phone = "", .groupSize = 1, .notes = ""})
                     .has_value());
    EXPECT_FALSE(
        walkInGuest({.name = "", .email = "mary@example.com", .phone = "", .groupSize = 1, .notes = ""})
            .has_value());

    // "  Mary Smith " loses its outer spaces and keeps the inner one. The blank email trims to
    // nothing and is stored as absent, like the empty notes.
    const auto g = walkInGuest(
        {.name = "  Mary Smith ", .email = " ", .phone = " 555 ", .groupSize = 3, .notes = ""});
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(*g, (StandaloneGuest{.name = "Mary Smith",
                                   .email = std::nullopt,
                                   .phone = QStringLiteral("555"),
                                   .groupSize = 3,
                                   .notes = std::nullopt}));
}

}  // namespace
