// The check-in desk as a widget over AppState: its sections and cards, the
// buttons and what they send, the search and previous visits with rescheduling,
// the reservations about to start, the viewed day, reordering by mouse and
// keyboard, scanned codes, and polls that change nothing.

#include "stations/host_station.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/overlay_layer.h"
#include "kit/reorder_column.h"
#include "kit/scan_burst.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "station_fixture.h"
#include "stations/host_card.h"
#include "stations/host_section.h"
#include "widgets/customer_detail_sheet.h"

#include <QKeyEvent>

using namespace vorn;
using namespace vorn::test;

namespace {

using Call = RecordingApi::Call;

// The desk's calls beyond the stage moves.
class DeskApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    // One entry per call, each holding the complete new order of the list rather than just the
    // moved guest.
    QList<QList<qint64>> reorders;
    // Refused bodies are recorded too, so the size counts attempts and not successes.
    QList<Json> created;
    // Each creation answers with the next of these (none left: created).
    QList<std::optional<BookingFoundException>> createRefusals;
    QList<QString> arrivals;
    // Stays without a value unless a test fills it, which makes getSchedule answer that there is
    // no schedule.
    std::optional<ScheduleData> schedule;

    QCoro::Task<bool> reorder(QList<qint64> ids) override
    {
        reorders.append(ids);
        co_return true;
    }
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override
    {
        // Recorded before a refusal is thrown; otherwise the first attempt of a refused reschedule
        // would leave no trace.
        created.append(body);
        if (!createRefusals.isEmpty()) {
            // Taking the entry out makes each refusal work once, so a retry goes through. An entry
            // without a value uses up its turn and lets the creation succeed.
            if (auto refusal = createRefusals.takeFirst()) {
                // Thrown inside a coroutine, so the exception is kept in the task and reaches the
                // desk where it awaits the call.
                throw *refusal;
            }
        }
        co_return Registration{.id = 900};
    }
    QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString>) override
    {
        co_return schedule;
    }
    QCoro::Task<bool> scheduleArrive(QString code) override
    {
        arrivals.append(code);
        co_return true;
    }
};

class HostStationTest : public StationTest {
protected:
    HostStationTest()
    {
        desk = std::make_shared<DeskApi>(platform.clock);
        // Both pointers share one object: api reaches what RecordingApi records, such as the stage
        // moves, and desk reaches what DeskApi adds. Replacing only one of them would leave tests
        // reading a recorder that gets no calls.
        api = desk;
        state->connection().useBackend(desk);
        state->settings().setStationType(StationType::host);
    }

    HostStation* openDesk(QSize size = {1024, 768})
    {
        auto* station = open(new HostStation(*state), size);
        // Draws at once instead of waiting for the scheduled render, so a test can look up
        // sections and cards as soon as it has the desk.
        station->renderNow();
        return station;
    }

    // The day shown, and what the Core answers when the desk reloads after an action.
    void setDay(QList<Registration> day)
    {
        // Fixed numbers that are not counted from the day passed in, so a test can tell whether
        // the stats bar shows the overview or counts cards.
        const OverviewStats overview{.totalRegistered = 9, .totalCheckedIn = 3, .totalComplete = 2};
        // Copied here before the lambda below moves the list away; in the opposite order the Core
        // would answer with an empty day and the next reload would wipe the desk.
        api->registrations = day;
        api->overview = overview;
        editData(*state, [&](StationData& d) {
            d.registrations = std::move(day);
            d.overview = overview;
        });
    }

    Dialog* openDialog() const
    {
        // The last modal is the one on top. The result is null without a modal and also when the
        // top one is not a Dialog, so callers have to check it.
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // The texts the open dialog shows; empty without one.
    QStringList dialogTexts() const
    {
        QStringList texts;
        if (Dialog* dialog = openDialog()) {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // Chooses the dialog's action labelled `label`.
    void choose(const QString& label)
    {
        Dialog* dialog = openDialog();
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
        // expectations.
        ASSERT_NE(dialog, nullptr);
        for (ActionButton* b : dialog->buttons()) {
            if (b->text() == label) {
                // Returns right after the click, because choosing may close the dialog and the
                // loop must not touch its buttons again. Settling first lets the work behind the
                // choice finish, including a follow-up dialog that the next choose() then finds.
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        }
        FAIL() << "no action " << label.toStdString();
    }

    // The creation time lies on the day the desk opens with, so a guest counts as one of today's.
    // Tests that need a previous visit overwrite createdAt with an earlier day.
    static Registration guest(qint64 id, const char* status, qint64 sortOrder = 0)
    {
        Registration r = person(id, QStringLiteral("Guest%1").arg(id), QStringLiteral("Berg"),
                                QString::fromLatin1(status));
        r.sortOrder = sortOrder;
        r.createdAt = QStringLiteral("2026-12-16T09:00:00");
        return r;
    }

    static QList<qint64> idsOf(const QList<HostCard*>& cards)
    {
        QList<qint64> ids;
        for (HostCard* c : cards) {
            ids.append(c->registration().id);
        }
        return ids;
    }

    // The same object as api, seen with its full type. Many tests name their station widget desk
    // as well, which hides this member; they reach it as this->desk.
    std::shared_ptr<DeskApi> desk;
};

TEST_F(HostStationTest, SectionsCountFoldAndFollowTheConfiguration)
{
    setDay({guest(1, "checked_in"), guest(2, "elf_processed"), guest(3, "registered"),
            guest(4, "photographed"), guest(5, "no_show")});
    // A hidden section still exists as a frame, so it can be asked for below and only its
    // visibility changes.
    editData(*state, [](StationData& d) {
        d.config.sectionVisibility[QStringLiteral("host")][QStringLiteral("preview")] = false;
    });
    HostStation* desk = openDesk();

    // The elf-processed guest is counted together with the checked-in one.
    EXPECT_EQ(desk->section(hostkeys::checkedIn)->header()->count(), 2);
    EXPECT_EQ(desk->cardFor(2)->stateLabel()->text(), QStringLiteral("Elf Done"));
    EXPECT_EQ(desk->section(hostkeys::pending)->header()->count(), 1);
    EXPECT_EQ(desk->cardFor(5), nullptr) << "a no-show is in no section";
    EXPECT_FALSE(desk->section(hostkeys::preview)->isVisibleTo(desk));
    HostSectionFrame* completed = desk->section(hostkeys::completed);
    EXPECT_TRUE(completed->noneLabel()->isVisibleTo(desk));
    EXPECT_FALSE(desk->section(hostkeys::scheduled)->isVisibleTo(desk));
    EXPECT_TRUE(desk->statsBar()->isVisibleTo(desk));
    // Nine comes from the overview in setDay, although only five guests are in the day.
    EXPECT_EQ(desk->statsBar()->facts().registered, 9);

    QTest::mouseClick(desk->section(hostkeys::checkedIn)->header(), Qt::LeftButton);
    EXPECT_TRUE(desk->collapsedSections().contains(hostkeys::checkedIn));
    // Folding hides the cards without removing them: cardFor(1) still finds the card, and a second
    // click shows it again.
    EXPECT_FALSE(desk->cardFor(1)->isVisibleTo(desk));
    QTest::mouseClick(desk->section(hostkeys::checkedIn)->header(), Qt::LeftButton);
    EXPECT_TRUE(desk->cardFor(1)->isVisibleTo(desk));
}

TEST_F(HostStationTest, TwoColumnsFromSevenHundredPoints)
{
    setDay({guest(1, "checked_in"), guest(4, "photographed")});
    HostStation* desk = openDesk({1024, 700});
    EXPECT_TRUE(desk->twoColumns());
    // Both frames are compared in the coordinates of their parent: side by side means the same top
    // edge and no horizontal overlap.
    const QRect left = desk->section(hostkeys::checkedIn)->geometry();
    const QRect right = desk->section(hostkeys::camera)->geometry();
    EXPECT_GT(right.left(), left.right());
    EXPECT_EQ(right.top(), left.top());

    // The desk follows the size of the navigator that contains it. Settling lets the new layout
    // take effect before the positions are read.
    navigator->resize(600, 700);
    settle();
    EXPECT_FALSE(desk->twoColumns());
    EXPECT_GT(desk->section(hostkeys::camera)->geometry().top(),
              desk->section(hostkeys::checkedIn)->geometry().bottom());
}

TEST_F(HostStationTest, CardButtonsSendTheirMoves)
{
    Registration cancelled = guest(5, "cancelled");
    setDay({guest(1, "registered"), guest(2, "checked_in"), guest(3, "photographed"),
            guest(4, "complete"), cancelled});
    HostStation* desk = openDesk();

    // One guest for each kind of card, and the same primary button means something different on
    // each. The clicks follow one another without settling, so this also checks that a move still
    // under way does not block the next card.
    QTest::mouseClick(desk->cardFor(1)->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(desk->cardFor(2)->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(desk->cardFor(3)->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(desk->cardFor(4)->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(desk->cardFor(5)->primaryButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk->cardFor(5)->primaryButton()->text(), QStringLiteral("Return to Queue"));
    // The photographed and the complete guest both send a retake; the cancelled one sends a
    // restore and not a check-in. The list is compared whole, so a doubled or additional call
    // would fail too.
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::checkIn, 1},
                                       {StageMove::undoCheckIn, 2},
                                       {StageMove::retake, 3},
                                       {StageMove::retake, 4},
                                       {StageMove::restore, 5}}));
}

TEST_F(HostStationTest, CancelAsksFirstAndOnlyCancelItCancels)
{
    setDay({guest(1, "registered")});
    HostStation* desk = openDesk();

    QTest::mouseClick(desk->cardFor(1)->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Cancel Registration")));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Cancel Guest1 Berg's registration?")));
    choose(QStringLiteral("Keep"));
    // Neither opening the question nor choosing Keep sends anything.
    EXPECT_TRUE(api->calls.isEmpty());

    QTest::mouseClick(desk->cardFor(1)->cancelButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Cancel It"));
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::cancel, 1}}));
}

TEST_F(HostStationTest, DetailPageOffersTheSectionsAction)
{
    setDay({guest(1, "registered"), guest(3, "photographed")});
    HostStation* desk = openDesk();

    // Clicks the body of the card near its top left corner instead of one of its buttons, which
    // opens the detail page.
    QTest::mouseClick(desk->cardFor(3), Qt::LeftButton, {}, QPoint(40, 20));
    settle();
    ASSERT_NE(topPage<CustomerDetailSheet>(), nullptr);
    // A guest at the camera can be looked at but not moved from here, in line with the empty list
    // of hostDetailActions for that section.
    EXPECT_TRUE(topPage<CustomerDetailSheet>()->actionButtons().isEmpty());
    // Back to the desk, so that the next card is clicked on the page that is in front.
    navigator->pop();
    settle();

    QTest::mouseClick(desk->cardFor(1), Qt::LeftButton, {}, QPoint(40, 20));
    settle();
    auto* page = topPage<CustomerDetailSheet>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->actionButtons().size(), 1);
    EXPECT_EQ(page->actionButtons()[0]->text(), QStringLiteral("Check In"));
    QTest::mouseClick(page->actionButtons()[0], Qt::LeftButton);
    settle();
    // Exactly one call in total, so looking at the photographed guest changed nothing.
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::checkIn, 1}}));
}

TEST_F(HostStationTest, OneCharacterFiltersAndTheSecondLooksAtEarlierDays)
{
    Registration ada = guest(1, "registered");
    ada.firstName = QStringLiteral("Ada");
    Registration bo = guest(2, "registered");
    bo.firstName = QStringLiteral("Bo");
    setDay({ada, bo});
    Registration before = guest(40, "complete");
    before.firstName = QStringLiteral("Ada");
    before.code = QStringLiteral("OLD1");
    before.createdAt = QStringLiteral("2026-11-30T12:00:00");
    // Today's Ada is among the registrations of all days as well, so the desk has to sort her out
    // itself before it lists previous visits.
    api->allTime = {ada, before};
    HostStation* desk = openDesk();

    QTest::keyClicks(desk->searchField(), QStringLiteral("A"));
    EXPECT_EQ(desk->searchTerm(), QStringLiteral("a"));
    EXPECT_EQ(desk->section(hostkeys::pending)->header()->count(), 1);
    // One letter is answered from the day already loaded; fetching all days would be wasted
    // because so short a term shows no previous visits.
    EXPECT_EQ(api->allTimeFetches, 0);
    EXPECT_FALSE(desk->section(hostkeys::previousVisits)->isVisibleTo(desk));

    QTest::keyClicks(desk->searchField(), QStringLiteral("d"));
    // Settling lets the fetch of all days finish, and the render after it draws the rows it
    // brought.
    settle();
    desk->renderNow();
    EXPECT_EQ(api->allTimeFetches, 1);
    ASSERT_TRUE(desk->section(hostkeys::previousVisits)->isVisibleTo(desk));
    ASSERT_NE(desk->previousVisitRow(40), nullptr);
    EXPECT_EQ(desk->previousVisitRow(1), nullptr) << "today's visit is no previous one";
}

TEST_F(HostStationTest, RescheduleWithTheSameCodeOrANewOne)
{
    Registration before = guest(40, "complete");
    before.code = QStringLiteral("OLD1");
    before.createdAt = QStringLiteral("2026-11-30T12:00:00");
    api->allTime = {before};
    // The viewed day is empty here, so the row below can only come from the registrations of all
    // days.
    HostStation* desk = openDesk();
    QTest::keyClicks(desk->searchField(), QStringLiteral("guest40"));
    settle();
    desk->renderNow();
    ASSERT_NE(desk->previousVisitRow(40), nullptr);

    QTest::mouseClick(desk->previousVisitRow(40)->rescheduleButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Use Same Code"));
    ASSERT_EQ(this->desk->created.size(), 1);
    // The old code travels in the body only when the staff ask for it; in the second round the key
    // is missing altogether, not empty.
    EXPECT_EQ(this->desk->created[0].at("code"), "OLD1");
    EXPECT_EQ(this->desk->created[0].at("reschedule"), true);

    // The row is looked up afresh for each round, because the desk may have drawn its rows anew
    // after the creation.
    QTest::mouseClick(desk->previousVisitRow(40)->rescheduleButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Generate New Code"));
    ASSERT_EQ(this->desk->created.size(), 2);
    EXPECT_FALSE(this->desk->created[1].contains("code"));

    QTest::mouseClick(desk->previousVisitRow(40)->rescheduleButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Cancel"));
    // Still two: backing out of the question creates nothing.
    EXPECT_EQ(this->desk->created.size(), 2);
}

TEST_F(HostStationTest, RescheduleMeetingABookingAsksTheStaff)
{
    Registration before = guest(40, "complete");
    before.createdAt = QStringLiteral("2026-11-30T12:00:00");
    api->allTime = {before};
    // The refusal carries the booking it ran into, so the desk can offer to check in booking 77
    // instead of creating a second visit.
    const BookingFoundException found(QStringLiteral("Bookings match"),
                                      {FoundBooking{.id = 77, .firstName = QStringLiteral("Ann")}});
    HostStation* desk = openDesk();
    QTest::keyClicks(desk->searchField(), QStringLiteral("guest40"));
    settle();
    desk->renderNow();

    // "It's someone else": the walk-in again, with the override.
    this->desk->createRefusals = {found};
    QTest::mouseClick(desk->previousVisitRow(40)->rescheduleButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Generate New Code"));
    // A second dialog follows the refusal. It is already open at this point because choose()
    // settles before it returns.
    choose(QStringLiteral("It\u2019s someone else"));
    // The refused attempt and the repeat. The refusal was used up by the first, so the second goes
    // through, now with the keys that say the walk-in is not the booking.
    ASSERT_EQ(this->desk->created.size(), 2);
    EXPECT_EQ(this->desk->created[1].at("walkin_not_booking"), true);
    EXPECT_EQ(this->desk->created[1].at("station"), "host");

    // Their booking, refused: the staff hear about it.
    this->desk->createRefusals = {found};
    // Makes the stage move itself fail, which is a different failure from the refused creation
    // before it.
    api->moveAnswer = false;
    QTest::mouseClick(desk->previousVisitRow(40)->rescheduleButton(), Qt::LeftButton);
    settle();
    choose(QStringLiteral("Generate New Code"));
    choose(QStringLiteral("Check in their booking"));
    // The move names 77, the id of the booking that was found, and not 40, the visit being
    // rescheduled.
    EXPECT_EQ(api->calls.last(), (Call{StageMove::checkIn, 77}));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Could not check in their booking")));
    choose(QStringLiteral("OK"));
}

TEST_F(HostStationTest, ReservationsAboutToStartCheckInAndArrive)
{
    SlotReservation booked;
    booked.confirmationCode = QStringLiteral("CONF9");
    booked.customerFirstName = QStringLiteral("Cara");
    TimeSlot soon;
    soon.slotId = 1;
    soon.startTime = QStringLiteral("10:30");
    soon.reservations = {booked};
    TimeSlot later;
    later.slotId = 2;
    later.startTime = QStringLiteral("13:00");
    later.reservations = {booked};
    // Set both in the backend and in the state below: the arrival can make the desk load its data
    // again, and the row must still be there for the check-in that follows.
    desk->schedule = ScheduleData{.hasSchedule = true, .timeSlots = {soon, later}};
    editData(*state, [&](StationData& d) {
        d.schedule = desk->schedule;
        d.config.earlyArrivalEnabled = true;
    });
    HostStation* station = openDesk();

    ASSERT_TRUE(station->section(hostkeys::scheduled)->isVisibleTo(station));
    // Only the 10:30 slot is close enough; the one at 13:00 lies beyond the two hours.
    EXPECT_EQ(station->section(hostkeys::scheduled)->header()->count(), 1);
    ScheduledRowCard* row = station->scheduledRow(0);
    ASSERT_NE(row, nullptr);
    // This button exists because early arrival is switched on in the configuration above.
    ASSERT_NE(row->hereButton(), nullptr);
    QTest::mouseClick(row->hereButton(), Qt::LeftButton);
    settle();
    // The arrival is reported with the confirmation code, since a booking that is not yet a local
    // registration has no id to send.
    EXPECT_EQ(desk->arrivals, QList<QString>{QStringLiteral("CONF9")});

    api->checkinRefusal = CloudUnavailableException(QStringLiteral("cloud_unavailable"),
                                                   QStringLiteral("The booking service is away."));
    station->renderNow();
    // Fetched again rather than using row from above, which may have been replaced when the desk
    // was drawn anew.
    ASSERT_NE(station->scheduledRow(0), nullptr);
    QTest::mouseClick(station->scheduledRow(0)->checkInButton(), Qt::LeftButton);
    settle();
    // The check-in did reach the backend and was refused there. The dialog repeats the message of
    // the exception, so the staff read the reason and not just that it failed.
    EXPECT_EQ(api->checkins, QList<QString>{QStringLiteral("CONF9")});
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Not checked in")));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("The booking service is away.")));
    choose(QStringLiteral("OK"));
}

TEST_F(HostStationTest, DayNavigationStepsAndComesBackToToday)
{
    HostStation* desk = openDesk();
    EXPECT_EQ(desk->dateLabel()->text(), QStringLiteral("Today"));
    QTest::mouseClick(desk->previousDayButton(), Qt::LeftButton);
    settle();
    // Stepping away stores the chosen day in the state; the label changes with the next render.
    EXPECT_EQ(state->viewDateOverride(), QStringLiteral("2026-12-15"));
    desk->renderNow();
    EXPECT_EQ(desk->dateLabel()->text(), QStringLiteral("Tue, Dec 15"));
    QTest::mouseClick(desk->nextDayButton(), Qt::LeftButton);
    settle();
    // Back on today the override is cleared instead of being set to today's date, so the desk
    // follows the calendar again.
    EXPECT_EQ(state->viewDateOverride(), std::nullopt);
    desk->renderNow();
    EXPECT_EQ(desk->dateLabel()->text(), QStringLiteral("Today"));
}

TEST_F(HostStationTest, ButtonsOfTheSearchRowFollowModeAndConfiguration)
{
    HostStation* desk = openDesk();
    EXPECT_TRUE(desk->walkInButton()->isVisibleTo(desk));
    EXPECT_FALSE(desk->testButton()->isVisibleTo(desk));
    EXPECT_FALSE(desk->scheduleButton()->isVisibleTo(desk)) << "the Core schedules, not the desk";

    editData(*state, [](StationData& d) { d.config.testButton = true; });
    // This setting lies on top of the configuration and can take the walk-in button away from this
    // one device.
    state->setShowWalkInOverride(false);
    desk->renderNow();
    EXPECT_FALSE(desk->walkInButton()->isVisibleTo(desk));
    ASSERT_TRUE(desk->testButton()->isVisibleTo(desk));
    QTest::mouseClick(desk->testButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(this->desk->created.size(), 1);
    // The fixed code marks the visit as a test; the cards leave it out of their line and it is not
    // reused when rescheduling.
    EXPECT_EQ(this->desk->created[0].at("code"), "__TEST__");
}

TEST_F(HostStationTest, UnchangedPollTouchesNothing)
{
    QList<Registration> day;
    for (qint64 id = 1; id <= 40; ++id) {
        // Odd ids wait and even ids are checked in, so both lists hold twenty cards in a settled
        // order.
        day.append(guest(id, id % 2 ? "registered" : "checked_in", id));
    }
    setDay(day);
    HostStation* desk = openDesk();
    EXPECT_GT(desk->lastRenderChanges(), 0);

    setDay(day);  // the same answer, once more
    desk->renderNow();
    // Equal data must lead to no change at all, even though setDay replaced the whole list.
    // Rebuilding cards on each poll would lose focus and interrupt a drag.
    EXPECT_EQ(desk->lastRenderChanges(), 0);

    day[3].firstName = QStringLiteral("Changed");
    setDay(day);
    desk->renderNow();
    // Index 3 is guest 4. One changed name touches one card, while the other 39 and the unchanged
    // overview are left alone.
    EXPECT_EQ(desk->lastRenderChanges(), 1);
    EXPECT_EQ(desk->cardFor(4)->content().name, QStringLiteral("Changed Berg"));
}

// Typing and clearing the search makes no cards; a card the search hid while a
// poll changed its guest shows the change when it comes back.
TEST_F(HostStationTest, SearchKeepsItsCardsAndTheirNews)
{
    Registration ada = guest(1, "registered", 1);
    ada.firstName = QStringLiteral("Ada");
    Registration bo = guest(2, "registered", 2);
    bo.firstName = QStringLiteral("Bo");
    Registration cy = guest(3, "checked_in", 1);
    cy.firstName = QStringLiteral("Cy");
    setDay({ada, bo, cy});
    HostStation* desk = openDesk();
    // A QPointer turns null when its widget is destroyed. That lets the test tell a card that was
    // kept from a new one with the same guest, and later see that the old card is gone.
    const QPointer<HostCard> boCard = desk->cardFor(2);
    const QPointer<HostCard> cyCard = desk->cardFor(3);

    desk->searchField()->setText(QStringLiteral("ada"));
    // cardsOf leaves out cards hidden by the search, so it reflects what the staff see and not all
    // the widgets that exist.
    EXPECT_EQ(idsOf(desk->cardsOf(hostkeys::pending)), QList<qint64>{1});
    EXPECT_TRUE(idsOf(desk->cardsOf(hostkeys::checkedIn)).isEmpty());

    // Bo changes while his card is hidden. The card must take up the new name even though no
    // search result shows it at that time.
    bo.lastName = QStringLiteral("Moved");
    setDay({ada, bo, cy});
    desk->renderNow();
    desk->searchField()->clear();
    settle();
    EXPECT_EQ(idsOf(desk->cardsOf(hostkeys::pending)), (QList<qint64>{1, 2}));
    EXPECT_EQ(desk->cardFor(2), boCard.data()) << "the hidden card came back";
    EXPECT_EQ(desk->cardFor(3), cyCard.data());
    EXPECT_EQ(boCard->content().name, QStringLiteral("Bo Moved"));
    EXPECT_TRUE(boCard->isVisibleTo(desk));

    // A guest who left the section while hidden leaves no card behind.
    desk->searchField()->setText(QStringLiteral("ada"));
    // Now the hidden guest changes section, so keeping the card for its return would show him in
    // the wrong list.
    bo.status = QStringLiteral("photographed");
    setDay({ada, bo, cy});
    desk->renderNow();
    desk->searchField()->clear();
    settle();
    EXPECT_EQ(idsOf(desk->cardsOf(hostkeys::pending)), QList<qint64>{1});
    // The pending card is destroyed and a different one is made in the camera section; a card does
    // not move between sections.
    EXPECT_TRUE(boCard.isNull());
    ASSERT_NE(desk->cardFor(2), nullptr);
    EXPECT_EQ(desk->cardFor(2)->sectionKey(), hostkeys::camera);
}

// --- Reordering ---------------------------------------------------------------------------

class HostReorderTest : public HostStationTest {
protected:
    HostStation* openThree()
    {
        setDay({guest(11, "registered", 1), guest(12, "registered", 2),
                guest(13, "registered", 3)});
        HostStation* desk = openDesk();
        // Twenty milliseconds in place of the normal delay, so that the wait in drag() is certain
        // to outlast it.
        desk->reorderColumn(hostkeys::pending)->setLongPressDelay(20);
        return desk;
    }

    // Long-presses the card, drags it onto the other and lets go.
    void drag(HostCard* card, HostCard* onto)
    {
        const QPoint from(40, card->height() / 2);
        QTest::mousePress(card, Qt::LeftButton, {}, from);
        // Longer than the shortened long press. A move that came earlier would not count as a
        // drag.
        QTest::qWait(60);
        // Aims four points below the top edge of the other card, which means in front of it. The
        // point is converted to the dragged card's own coordinates because that card received the
        // press and gets the rest of the events.
        const QPoint target = card->mapFromGlobal(onto->mapToGlobal(QPoint(40, 4)));
        // Built by hand so that it says the left button is held during the move, while no button
        // is named as the cause of the event.
        QMouseEvent move(QEvent::MouseMove, target, card->mapToGlobal(target), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &move);
        QTest::mouseRelease(card, Qt::LeftButton, {}, target);
        settle();
    }
};

TEST_F(HostReorderTest, DraggingFirstOntoThirdAndThirdOntoFirst)
{
    HostStation* desk = openThree();
    QList<HostCard*> cards = desk->cardsOf(hostkeys::pending);
    ASSERT_EQ(idsOf(cards), (QList<qint64>{11, 12, 13}));

    drag(cards[0], cards[2]);
    ASSERT_EQ(this->desk->reorders.size(), 1);
    // Dropped on the upper edge of 13, guest 11 lands before it and not at the end.
    EXPECT_EQ(this->desk->reorders[0], (QList<qint64>{12, 11, 13}));

    // The pointers from before the first drag are still used, so the cards must survive the
    // reload.
    drag(cards[2], cards[0]);
    ASSERT_EQ(this->desk->reorders.size(), 2);
    // The backend records the order but keeps answering with the original day, so the list is back
    // at 11, 12, 13 when this drag starts. Putting 13 in front of 11 gives 13, 11, 12; from the
    // order of the first drag it would have been 12, 13, 11.
    EXPECT_EQ(this->desk->reorders[1], (QList<qint64>{13, 11, 12}));
}

TEST_F(HostReorderTest, KeyboardChordMovesTheFocusedCard)
{
    HostStation* desk = openThree();
    QList<HostCard*> cards = desk->cardsOf(hostkeys::pending);
    // The shortcut acts on the card that has the focus, so focus has to be set before the key is
    // sent.
    cards[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cards[0], Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_EQ(this->desk->reorders.size(), 1);
    EXPECT_EQ(this->desk->reorders[0], (QList<qint64>{12, 11, 13}));

    cards[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cards[2], Qt::Key_Up, Qt::AltModifier);
    settle();
    ASSERT_EQ(this->desk->reorders.size(), 2);
    // Here too the list has returned to 11, 12, 13 before the second move, so 13 goes up one place
    // to stand between 11 and 12.
    EXPECT_EQ(this->desk->reorders[1], (QList<qint64>{11, 13, 12}));
}

// --- Scanning ------------------------------------------------------------------------------

TEST_F(HostStationTest, ScannerBurstSearchesButTypingTheSameDoesNot)
{
    Registration ada = guest(1, "registered");
    ada.code = QStringLiteral("AB12CD");
    setDay({ada, guest(2, "registered")});
    HostStation* desk = openDesk();
    ScanBurst* burst = desk->findChild<ScanBurst*>();
    ASSERT_NE(burst, nullptr);
    qint64 now = 0;
    // The clock reads a variable of the test, so the gap between two keys is exactly what the test
    // adds to it and does not depend on how fast the machine runs.
    burst->setClock([&now] { return now; });
    // Keys go where the focus is, as the keyboard (or scanner) sends them.
    const auto type = [&](const QString& text, qint64 gap) {
        // Looked up again for each key, because the focus may move in the middle of the input.
        // Without any focused widget the keys go to the navigator.
        const auto target = [this] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? focus : static_cast<QWidget*>(navigator);
        };
        for (const QChar c : text) {
            now += gap;
            QTest::keyClick(target(), c.toLatin1());
        }
        // The closing Return comes with the same gap as the characters, so it belongs to the same
        // burst or the same typing.
        now += gap;
        QTest::keyClick(target(), Qt::Key_Return);
        settle();
    };

    // A person types the code into the field: an ordinary search.
    desk->searchField()->setFocus();
    // At 180 milliseconds a key this is a person typing, and the text stays as entered even though
    // it ends with Return like a scan.
    type(QStringLiteral("ab12"), 180);
    EXPECT_EQ(desk->searchField()->text(), QStringLiteral("ab12"));
    EXPECT_EQ(desk->searchTerm(), QStringLiteral("ab12"));
    desk->searchField()->clear();

    // The scanner reads a ticket's link: the code after the last slash.
    desk->cardFor(2)->setFocus(Qt::TabFocusReason);
    // Five milliseconds between keys make it a scan. The focus is on a card and not in the field,
    // so the code can only get into the search through the burst detection.
    type(QStringLiteral("https://t.example/r/AB12CD"), 5);
    EXPECT_EQ(desk->searchField()->text(), QStringLiteral("AB12CD"));
    // The field shows the code as scanned while the term is in lower case, the form in which
    // searches are compared.
    EXPECT_EQ(desk->searchTerm(), QStringLiteral("ab12cd"));
    desk->renderNow();
    EXPECT_EQ(desk->section(hostkeys::pending)->header()->count(), 1);
}

TEST_F(HostStationTest, ScanButtonWithoutANativeChannelPointsAtTheField)
{
    HostStation* desk = openDesk();
    QTest::mouseClick(desk->scanButton(), Qt::LeftButton);
    // With no scanner to ask, the button prepares the field for a handheld scanner or for typing:
    // it gets the focus and a hint, and its text is left alone.
    EXPECT_TRUE(desk->searchField()->hasFocus());
    EXPECT_TRUE(desk->scanHint()->isVisibleTo(desk));
    EXPECT_TRUE(desk->searchField()->text().isEmpty());
}

TEST_F(HostStationTest, ScanButtonAsksTheNativeChannel)
{
    // A platform with a native scanner channel.
    state.reset();
    // Set before the new state is built from platform.services(), so that the state finds the
    // channel from the start.
    platform.nativeScanner = true;
    state = std::make_unique<AppState>(platform.services());
    // A new state knows nothing of what the fixture prepared, so the coordinated setup, the
    // backend and the station type are applied again. The backend is the same object, and api
    // still sees the calls.
    setUpCoordinated(*state, coreUrl);
    state->connection().useBackend(api);
    state->settings().setStationType(StationType::host);
    HostStation* desk = openDesk();

    // Spaces surround the link; they are trimmed, and only the part after the last slash is used.
    platform.scanner.next = QStringLiteral(" https://tickets.example/r/QX77 ");
    QTest::mouseClick(desk->scanButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk->searchField()->text(), QStringLiteral("QX77"));
    EXPECT_EQ(desk->searchTerm(), QStringLiteral("qx77"));
    // A scanned code counts as a full search: being longer than one character, it also looks at
    // the other days, and does so once.
    EXPECT_EQ(api->allTimeFetches, 1);

    // Nothing scanned, or the channel failed: the search stays.
    platform.scanner.next.reset();
    QTest::mouseClick(desk->scanButton(), Qt::LeftButton);
    platform.scanner.fail = true;
    QTest::mouseClick(desk->scanButton(), Qt::LeftButton);
    settle();
    // All three clicks reached the scanner, so the unchanged text shows that an empty or failed
    // scan was ignored and not that it was never tried.
    EXPECT_EQ(platform.scanner.scans, 3);
    EXPECT_EQ(desk->searchField()->text(), QStringLiteral("QX77"));
}

}  // namespace
