// The rules of the manager pages, without widgets: which warning stands for the
// page, the close button and result texts, the ticks, the minute choices and
// what a text sends, the customer search and the send results.

#include "qt_printers.h"
#include "screens/operations/emergency_ops_model.h"
#include "screens/operations/messaging_ops_model.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vorn {
namespace {

// Checks the state structs and free functions that the two manager pages are built on. A function
// takes the state by reference and changes it as a press or an answer would, and the test then
// reads its fields or the texts derived from them. Loading, closing, searching and sending share
// one pattern: a start call marks the work as running, and an apply or fail call ends it and
// leaves a list, a result or an error. Before all that, opsGate() decides from the capabilities
// whether the page can be used at all.
TEST(OpsGate, TheFirstCaseThatAppliesDecides)
{
    // Several rows meet more than one condition, which is what fixes the order. An error wins over
    // a state that would otherwise be ready, and a device that isn't a manager is told so even
    // while training mode is on.
    const struct {
        OpsCapabilityState capabilities;
        OpsGate gate;
    } cases[] = {
        {{}, OpsGate::loading},
        {{true, QStringLiteral("x"), true, false, true}, OpsGate::error},
        // An unreachable Core answers all-false: not a manager, not an error.
        {capabilitiesFrom(OperationsCapabilities{}), OpsGate::notManager},
        {{true, {}, false, true, true}, OpsGate::notManager},
        {{true, {}, true, true, true}, OpsGate::training},
        {{true, {}, true, false, false}, OpsGate::cloudRequired},
        {{true, {}, true, false, true}, OpsGate::ready},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opsGate(c.capabilities), c.gate);
    }
    // Capabilities that couldn't be read count as an error, unlike the all-false answer above,
    // which counts as not being a manager.
    EXPECT_EQ(opsGate(unreadableCapabilities()), OpsGate::error);
    EXPECT_EQ(unreadableCapabilities().error, "Could not check capabilities.");

    EXPECT_EQ(emergencyWarning(OpsGate::training).title, "Training Mode Active");
    EXPECT_EQ(emergencyWarning(OpsGate::training).message,
              "Emergency Operations are disabled while training mode is on. Exit training mode "
              "to use them.");
    EXPECT_EQ(messagingWarning(OpsGate::cloudRequired).title, "Cloud Sync Required");
    EXPECT_EQ(messagingWarning(OpsGate::notManager).message,
              "This device must be approved as a manager on the Core computer under Settings > "
              "Devices before it can send customer messages.");
    // Ready has no warning, and its empty title is the sign of that.
    EXPECT_TRUE(emergencyWarning(OpsGate::ready).title.isEmpty());
}

TEST(EmergencyOpsModel, CloseButtonCountsTheTicksAndCountsReadInTheSingularForOne)
{
    EXPECT_EQ(closeButtonText(1), u"Close 1 Block\u2026"_s);
    EXPECT_EQ(closeButtonText(3), u"Close 3 Blocks\u2026"_s);
    EXPECT_EQ(closeButtonText(0), u"Close 0 Blocks\u2026"_s);
    EXPECT_EQ(bookingCountText(1), "1 booking");
    EXPECT_EQ(bookingCountText(0), "0 bookings");
    // The first number counts blocks and the second bookings. Each picks its own singular, so {2,
    // 1} gives "blocks" with "booking" and {1, 3} the reverse.
    EXPECT_EQ(closureResultText({2, 1}), "Closed 2 blocks, 1 booking affected.");
    EXPECT_EQ(closureResultText({1, 3}), "Closed 1 block, 3 bookings affected.");
    EXPECT_EQ(closureResultText({}), "Closed 0 blocks, 0 bookings affected.");
}

TEST(EmergencyOpsModel, TicksKeepTheirOrderAndOnlyTicksCanClose)
{
    EmergencyOpsState s;
    applyBlocks(s, {{{7, "A", 1}, {3, "B", 2}, {9, "C", 0}}, {}, {}});
    EXPECT_FALSE(closeEnabled(s));
    toggleBlock(s, 9);
    toggleBlock(s, 7);
    toggleBlock(s, 3);
    // The ids stand in the order of the ticks, 9, 7, 3, and not in that of the list, 7, 3, 9.
    // Taking 7 out below leaves the others in place.
    EXPECT_EQ(s.selectedBlockIds, (QList<qint64>{9, 7, 3}));
    toggleBlock(s, 7);
    EXPECT_EQ(s.selectedBlockIds, (QList<qint64>{9, 3}));
    EXPECT_TRUE(closeEnabled(s));
    startClosing(s);
    EXPECT_FALSE(closeEnabled(s)) << "no second closure while one runs";

    // A failure keeps the ticks; a success clears them and reads green.
    failClosure(s);
    EXPECT_EQ(s.resultText, "Could not reach the server. Check the network.");
    EXPECT_TRUE(s.resultIsError);
    EXPECT_EQ(s.selectedBlockIds, (QList<qint64>{9, 3}));
    // A text passed in replaces the network message, so a reason given by the Core reaches the
    // staff.
    failClosure(s, QStringLiteral("Operations are disabled in training mode."));
    EXPECT_EQ(s.resultText, "Operations are disabled in training mode.");
    applyClosure(s, {2, 1});
    EXPECT_EQ(s.resultText, "Closed 2 blocks, 1 booking affected.");
    EXPECT_FALSE(s.resultIsError);
    EXPECT_TRUE(s.selectedBlockIds.isEmpty());

    // A reload keeps the ticks of blocks still listed, and only those.
    toggleBlock(s, 9);
    toggleBlock(s, 3);
    // Blocks 9 and 3 were ticked, but only 3 is still listed. Keeping 9 would close a block that
    // the page no longer shows.
    applyBlocks(s, {{{3, "B", 2}}, {}, {}});
    EXPECT_EQ(s.selectedBlockIds, (QList<qint64>{3}));
}

TEST(EmergencyOpsModel, ReasonsDefaultToTheFirstAndShowTheirLabels)
{
    EmergencyOpsState s;
    applyBlocks(s, {{}, {}, {}});
    EXPECT_EQ(s.reasonCode, "other") << "no reasons: \"other\" is sent";
    // An empty list that was loaded counts as empty, which is a different case from loading or an
    // error.
    EXPECT_EQ(blocksContent(s), BlocksContent::empty);

    const QList<ClosureReason> reasons = {{QStringLiteral("weather"), QStringLiteral("Weather")},
                                          {QStringLiteral("staff"), std::nullopt},
                                          {std::nullopt, QStringLiteral("No code")}};
    // The code "other" from the load before isn't among the new reasons, so the first of them
    // takes its place.
    applyBlocks(s, {{{1, "A", 0}}, reasons, QStringLiteral("Sorry.")});
    EXPECT_EQ(s.reasonCode, "weather");
    EXPECT_EQ(reasonValue(s), "Weather");
    pickReason(s, 1);
    EXPECT_EQ(reasonValue(s), "staff") << "a reason without a label shows its code";
    EXPECT_EQ(reasonActionLabel(reasons[1]), "staff");
    pickReason(s, 2);
    EXPECT_EQ(s.reasonCode, "");
    // There are three reasons, so index 5 is out of range. The pick is ignored and the empty code
    // from the pick before stays.
    pickReason(s, 5);
    EXPECT_EQ(s.reasonCode, "");

    // The empty code picked above doesn't survive the reload. The same kind of reason, one without
    // a code, gives "" when picked by hand but "other" when it is the default.
    applyBlocks(s, {{}, {{std::nullopt, QStringLiteral("Other")}}, {}});
    EXPECT_EQ(s.reasonCode, "other") << "a first reason without a code defaults to \"other\"";
}

TEST(EmergencyOpsModel, BlocksSectionListsTheFirstCaseThatApplies)
{
    EmergencyOpsState s;
    startLoadingBlocks(s);
    EXPECT_EQ(blocksContent(s), BlocksContent::loading);
    failBlocks(s);
    EXPECT_EQ(blocksContent(s), BlocksContent::error);
    EXPECT_EQ(s.blocksError, "Could not load today's blocks.");
    startLoadingBlocks(s);
    // Starting again clears the old error. Otherwise the section would go on showing a failure
    // while the new load runs.
    EXPECT_FALSE(s.blocksError);
    applyBlocks(s, {{{1, "A", 0}}, {}, {}});
    EXPECT_EQ(blocksContent(s), BlocksContent::list);

    EXPECT_EQ(customerMessage(QStringLiteral("  We are closed.\n ")), "We are closed.");
    // Nothing but white space counts as no message at all, not as an empty one. The closing dialog
    // depends on this to send nothing.
    EXPECT_FALSE(customerMessage(QStringLiteral(" \n\t ")));
}

TEST(MessagingOpsModel, MinuteChoicesComeFromTheCoreWithTheirFallback)
{
    MessagingOpsState s;
    OperationsCapabilities answer;
    // Both flags are needed for the gate to be ready below.
    answer.manager = answer.cloudReady = true;
    answer.minuteChoices = {10, 20};
    applyCapabilities(s, answer);
    EXPECT_EQ(s.minuteChoices, (QList<qint64>{10, 20}));
    EXPECT_EQ(s.minutes, 10) << "15 is not offered: the first choice";
    EXPECT_EQ(opsGate(s.capabilities), OpsGate::ready);

    answer.minuteChoices = {};
    // An empty list from the Core brings in the fallback of 5, 10, 15 and 30. The 10 chosen
    // earlier is among them, so it isn't set back to 15.
    applyCapabilities(s, answer);
    EXPECT_EQ(s.minuteChoices, (QList<qint64>{5, 10, 15, 30}));
    EXPECT_EQ(s.minutes, 10) << "a minute still offered stays";

    // The row shows the short form, the list of choices the long one.
    EXPECT_EQ(minutesValue(15), "15 min");
    EXPECT_EQ(minutesChoiceLabel(45), "45 minutes");
}

TEST(MessagingOpsModel, ReadyTakesNoMinutes)
{
    const struct {
        const char* kind;
        const char* label;
        // The minutes that go out when 20 are chosen. A 0 also marks the kind that takes none,
        // which the last check in the loop relies on.
        qint64 sent;
    } cases[] = {{"behind", "Running behind schedule", 20},
                 {"ahead", "Running ahead of schedule", 20},
                 {"ready", "Ready for your appointment", 0}};
    for (const auto& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(kindLabel(kind), c.label);
        EXPECT_EQ(minutesToSend(kind, 20), c.sent) << c.kind;
        EXPECT_EQ(kindTakesMinutes(kind), c.sent != 0) << c.kind;
    }
    QStringList kinds;
    for (const MessageKind& k : messageKinds()) {
        kinds.append(k.kind);
    }
    EXPECT_EQ(kinds, (QStringList{"behind", "ahead", "ready"}));

    // A fresh state already has the kind "behind" and 15 minutes, which is where the first text
    // gets its words from.
    MessagingOpsState s;
    s.selected = CustomerEntry{"s1", "Ada Lovel", "A1", "Registered"};
    EXPECT_EQ(sendConfirmationText(s),
              u"Text Ada Lovel: \u201cRunning behind schedule by 15 minutes.\u201d"_s);
    // The 15 minutes are still in the state, but the text leaves them out for this kind.
    s.kind = QStringLiteral("ready");
    EXPECT_EQ(sendConfirmationText(s), u"Text Ada Lovel: \u201cReady for your appointment.\u201d"_s);
}

// The code is derived from the id, so id 1 gives "C1", which lets the tests name an expected entry
// in full.
Registration person(qint64 id, const char* first, std::optional<QString> syncId)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QStringLiteral("Frost");
    r.syncId = std::move(syncId);
    r.code = QStringLiteral("C%1").arg(id);
    r.status = QStringLiteral("checked_in");
    return r;
}

TEST(MessagingOpsModel, SearchLimitsBeforeItKeepsTheSyncedOnes)
{
    QList<Registration> all;
    for (int i = 1; i <= 25; ++i) {
        // Every other one synced, the first twenty of them matching first.
        all.append(person(i, "Holly", i % 2 ? std::optional(QStringLiteral("s%1").arg(i))
                                             : std::nullopt));
    }
    // Index 2 holds the person with i = 3, who had "s3" until now.
    all[2].syncId = QString();  // an empty sync id counts as none
    const QList<CustomerEntry> found = messageableMatches(all, QStringLiteral("HOLLY"));
    // All 25 match, and the limit of 20 is applied first. Among 1 to 20 the ten odd ones have a
    // sync id, less number 3, which leaves 9. Filtering before the limit would give 12. The
    // capitals in the query show that case doesn't matter.
    EXPECT_EQ(found.size(), 9) << "of the first 20 matches, the synced ones";
    EXPECT_EQ(found.first(), (CustomerEntry{"s1", "Holly Frost", "C1", "checked_in"}));

    Registration withDisplay = person(30, "Ivy", QStringLiteral("s30"));
    withDisplay.statusDisplay = QStringLiteral("At Santa");
    withDisplay.code.reset();
    const CustomerEntry entry = customerEntry(withDisplay);
    // The display text is preferred, and the plain status "checked_in" is used only where there is
    // none, as in the first entry found above.
    EXPECT_EQ(entry.status, "At Santa");
    EXPECT_EQ(entry.code, "");
    // Without a code the separating dot goes too, so the detail doesn't start with it.
    EXPECT_EQ(customerDetail(entry), "At Santa");
    EXPECT_EQ(customerDetail(found.first()), u"C1 \u00b7 checked_in"_s);

    MessagingOpsState s;
    s.selected = found.first();
    s.sendResult = QStringLiteral("Sent.");
    startSearch(s);
    EXPECT_FALSE(s.selected) << "searching again clears the selection";
    EXPECT_FALSE(s.sendResult) << "and the last send result";
    // Noel does match the query but has no sync id, so nothing is left to list and the note
    // explains why.
    applySearch(s, {person(40, "Noel", std::nullopt)}, QStringLiteral("Noel"));
    EXPECT_FALSE(s.searching);
    EXPECT_EQ(s.searchNote, "No customers with a cloud sync ID matched \"Noel\". Customers must "
                            "be synced from the cloud to receive texts.");
    failSearch(s);
    EXPECT_EQ(s.searchNote, "Could not search. Try again.");
}

TEST(MessagingOpsModel, SelectionTogglesAndSendResultsReadAsTheCoreSays)
{
    MessagingOpsState s;
    const CustomerEntry a{"s1", "A", "", "x"};
    EXPECT_FALSE(sendEnabled(s));
    toggleCustomer(s, a);
    EXPECT_EQ(s.selected, a);
    EXPECT_TRUE(sendEnabled(s));
    startSending(s);
    EXPECT_FALSE(sendEnabled(s)) << "no second send while one runs";

    // The answer holds an error flag and an optional text. A given text is shown as it is, with
    // the flag only deciding whether it reads as an error; without one the flag picks between
    // "Sent." and "Failed to send."
    const struct {
        NotificationResult answer;
        const char* text;
        bool error;
    } cases[] = {{{false, std::nullopt}, "Sent.", false},
                 {{true, std::nullopt}, "Failed to send.", true},
                 {{true, QStringLiteral("No phone number on file.")}, "No phone number on file.", true},
                 {{false, QStringLiteral("Text sent to A.")}, "Text sent to A.", false}};
    for (const auto& c : cases) {
        applySendResult(s, c.answer);
        EXPECT_EQ(s.sendResult, c.text);
        EXPECT_EQ(s.sendIsError, c.error);
        EXPECT_FALSE(s.sending);
    }
    failSend(s);
    EXPECT_EQ(s.sendResult, "Could not reach the server.");
    EXPECT_TRUE(s.sendIsError);
    EXPECT_EQ(s.selected, a) << "the selection stays for another try";

    // Picking the selected customer again clears the selection along with the last result, which
    // belonged to that customer.
    toggleCustomer(s, a);
    EXPECT_FALSE(s.selected);
    EXPECT_FALSE(s.sendResult);
}

}  // namespace
}  // namespace vorn
