// The schedule strip over AppState on the camera station, and the reservation
// sheet: selecting slots, the actions on a reservation and what follows them,
// polls that change nothing, and adding a reservation.

#include "kit/action_button.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/overlay_layer.h"
#include "kit/pill.h"
#include "kit/spinner.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "kit/time_picker.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/schedule/reservation_sheet.h"
#include "screens/schedule/schedule_strip_panel.h"
#include "services/detached.h"
#include "station_fixture.h"
#include "widgets/schedule_strip.h"

#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace vorn;
using namespace vorn::test;

namespace {

// The backend of these tests: the schedule actions and creations recorded, the
// schedule answered from a field.
class ScheduleApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    // The defaulted comparison lets a test compare the whole list at once, which checks order and
    // content and also that nothing more was sent.
    struct Action {
        QString operation;
        QString code;
        bool operator==(const Action&) const = default;
    };
    QList<Action> actions;
    // What each read of the schedule returns. It is separate from the schedule held in AppState,
    // so a test that edits the state and then causes a reload must set this too, or the reload
    // brings the old slots back.
    std::optional<ScheduleData> schedule;
    int scheduleReads = 0;
    // Bodies are recorded before any wait or failure, so a creation that fails counts here too.
    QList<Json> created;
    // Creation fails like this when set.
    std::function<void()> createFailure;
    // Keeps a creation waiting at the gate, so that a test can look at the sheet while the request
    // is under way. The refresh waits at the same gate.
    bool holdCreate = false;
    int refreshes = 0;

    QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString>) override
    {
        ++scheduleReads;
        co_return schedule;
    }
    // The Core's refresh from the cloud, answered when the gate opens.
    QCoro::Task<bool> refreshSchedule() override
    {
        // Counted before the wait, so a test sees that the request has started while its answer is
        // still held back.
        ++refreshes;
        co_await qCoro(gate.get(), &AnswerGate::opened);
        co_return true;
    }
    // Records the call and leaves the answer to the base class, where the refusal test sets
    // checkinRefusal. The other two actions simply succeed.
    QCoro::Task<bool> scheduleCheckin(QString code) override
    {
        actions.append({QStringLiteral("checkin"), code});
        return RecordingApi::scheduleCheckin(code);
    }
    QCoro::Task<bool> scheduleArrive(QString code) override
    {
        actions.append({QStringLiteral("arrive"), code});
        co_return true;
    }
    QCoro::Task<bool> scheduleCancel(QString code) override
    {
        actions.append({QStringLiteral("cancel"), code});
        co_return true;
    }
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override
    {
        created.append(body);
        if (holdCreate) {
            co_await qCoro(gate.get(), &AnswerGate::opened);
        }
        // Runs after the gate, so a held request fails once it is released. What the function
        // throws leaves through the task and reaches the caller where it awaits the answer.
        if (createFailure) {
            createFailure();
        }
        co_return std::nullopt;  // a Core that made nothing still closes the sheet
    }
};

// A null code makes a booking without a confirmation code, which the strip shows but cannot act
// on.
SlotReservation booking(const char* first, const char* code, qint64 party = 1)
{
    SlotReservation r;
    r.confirmationCode = code ? std::optional(QString::fromLatin1(code)) : std::nullopt;
    r.customerFirstName = QString::fromUtf8(first);
    r.customerLastName = QStringLiteral("Ng");
    r.partySize = party;
    return r;
}

TimeSlot slot(qint64 id, const char* start, QList<SlotReservation> reservations)
{
    TimeSlot s;
    s.slotId = id;
    s.startTime = QString::fromLatin1(start);
    s.capacity = 4;
    // Must be read before the list is moved away on the next line; afterwards the size could no
    // longer be relied on.
    s.bookedCount = reservations.size();
    s.reservations = std::move(reservations);
    return s;
}

// A camera station whose state and backend start with the same two slots. Opening the strip is
// left to each test, so that it can first change the configuration, the day or the backend's
// answers.
class ScheduleStripTest : public StationTest {
protected:
    ScheduleStripTest()
    {
        // The fixture keeps its own share of the backend, because the tests read the recorded
        // calls from it and change its answers while the state uses it.
        scheduleApi = std::make_shared<ScheduleApi>(platform.clock);
        state->connection().useBackend(scheduleApi);
        state->settings().setStationType(StationType::camera);
        // The fake clock stands at 10:00.
        day = ScheduleData{.hasSchedule = true,
                           .blocks = {},
                           .timeSlots = {slot(1, "10:30", {booking("Ada", "MRD-1", 3),
                                                            booking("Bo", nullptr)}),
                                         slot(2, "10:45", {booking("Cy", "MRD-2")})}};
        // State and backend begin with equal schedules, so a reload changes nothing unless a test
        // sets them apart.
        scheduleApi->schedule = day;
        editData(*state, [this](StationData& d) { d.schedule = day; });
    }

    // Puts the panel at the top of a page, with the stretch taking the spare height. renderNow
    // makes the cards exist on return, so a test can use them without waiting. Until this has run
    // the panel is null, and strip() and chipOf() must not be called.
    ScheduleStripPanel* openPanel()
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        panel = new ScheduleStripPanel(*state);
        column->addWidget(panel);
        column->addStretch(1);
        open(page);
        panel->renderNow();
        return panel;
    }

    ScheduleStrip* strip() const { return panel->strip(); }

    // Looks at the topmost modal and gives null when there is none or when it is not a dialog,
    // which lets a test poll it until a dialog appears.
    Dialog* openDialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // Null can mean that the card, the row or the chip is missing. The row is an index into the
    // rows shown, so hidden reservations do not count.
    ActionChip* chipOf(qint64 slotId, int row, ScheduleAction action) const
    {
        SlotCard* card = strip()->cardFor(slotId);
        if (!card || card->rows().size() <= row) {
            return nullptr;
        }
        return card->rows()[row]->chip(action);
    }

    std::shared_ptr<ScheduleApi> scheduleApi;
    // The schedule a test may edit. A change has no effect until it is passed to the state with
    // editData, or to the backend for the next read.
    ScheduleData day;
    ScheduleStripPanel* panel = nullptr;
};

TEST_F(ScheduleStripTest, TappingSelectsOneSlotAndTappingAgainClears)
{
    openPanel();
    ASSERT_TRUE(panel->isVisible());
    // Two bookings in the first slot and one in the second, over 4 places each.
    EXPECT_EQ(strip()->totalsPill()->text(), "3/8");
    SlotCard* first = strip()->cardFor(1);
    SlotCard* second = strip()->cardFor(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rows()[0]->view().name, "Ada Ng +2");
    EXPECT_EQ(chipOf(1, 0, ScheduleAction::checkIn), nullptr) << "no chips before selection";

    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(strip()->state().selectedSlotId, 1);
    ASSERT_NE(chipOf(1, 0, ScheduleAction::checkIn), nullptr);
    EXPECT_EQ(chipOf(1, 0, ScheduleAction::here), nullptr) << "early arrival is off";

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(strip()->state().selectedSlotId, 2) << "one slot at a time";
    EXPECT_EQ(chipOf(1, 0, ScheduleAction::checkIn), nullptr);

    // A tap on a reservation's name selects too, as it lies on the card.
    QTest::mouseClick(second->rows()[0], Qt::LeftButton, {}, QPoint(10, 8));
    // The second slot was already selected, so a cleared selection shows that the tap went through
    // the row to its card.
    EXPECT_EQ(strip()->state().selectedSlotId, std::nullopt) << "tapping the selected one clears";
}

TEST_F(ScheduleStripTest, CheckInClearsTheSelectionAndReloads)
{
    // Switched on before the slot is selected, so that the "here" chip is offered beside the
    // check-in.
    editData(*state, [](StationData& d) { d.config.earlyArrivalEnabled = true; });
    openPanel();
    strip()->selectSlot(1);
    // Opening the panel may already have read or polled, so the test compares with these counts
    // rather than with zero.
    const int readsBefore = scheduleApi->scheduleReads;
    const int pollsBefore = scheduleApi->polls;
    ActionChip* here = chipOf(1, 0, ScheduleAction::here);
    ASSERT_NE(here, nullptr);
    QTest::mouseClick(chipOf(1, 0, ScheduleAction::checkIn), Qt::LeftButton);
    // Checked without waiting: the selection goes at the tap and not with the answer.
    EXPECT_EQ(strip()->state().selectedSlotId, std::nullopt);
    // The wait is for the poll that follows the action. By then the schedule must have been read
    // again too, as that check below does not wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduleApi->polls > pollsBefore; }, 5000));
    EXPECT_EQ(scheduleApi->actions, (QList<ScheduleApi::Action>{{"checkin", "MRD-1"}}));
    EXPECT_GT(scheduleApi->scheduleReads, readsBefore);

    // The check-in cleared the selection, and an unselected card has no chips, so the slot is
    // selected again and the chip looked up anew.
    strip()->selectSlot(1);
    QTest::mouseClick(chipOf(1, 0, ScheduleAction::here), Qt::LeftButton);
    EXPECT_EQ(strip()->state().selectedSlotId, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduleApi->actions.size() == 2; }, 5000));
    EXPECT_EQ(scheduleApi->actions.last(), (ScheduleApi::Action{"arrive", "MRD-1"}));
}

// Bo, the second row of slot 1, has no code. The chip is offered all the same, but a tap neither
// sends a request nor clears the selection.
TEST_F(ScheduleStripTest, AReservationWithoutACodeDoesNothing)
{
    openPanel();
    strip()->selectSlot(1);
    ActionChip* chip = chipOf(1, 1, ScheduleAction::checkIn);
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    // Without this an empty list could just mean that a request had not gone out yet.
    settle();
    EXPECT_TRUE(scheduleApi->actions.isEmpty());
    EXPECT_EQ(strip()->state().selectedSlotId, 1) << "nothing happens, the selection stays";
}

// Walks through the question twice, first answering "Keep" and then "Cancel It". The selection
// survives the first answer, so the same chip can be tapped again without selecting the slot anew.
TEST_F(ScheduleStripTest, CancelAsksFirstAndOnlyCancelItCancels)
{
    openPanel();
    strip()->selectSlot(2);
    QTest::mouseClick(chipOf(2, 0, ScheduleAction::cancel), Qt::LeftButton);
    Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->buttons().size(), 2);
    EXPECT_EQ(dialog->buttons()[0]->action().label, "Keep");
    EXPECT_EQ(dialog->buttons()[1]->action().label, "Cancel It");
    EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
    // Collected into one list so that a failed check prints every text the dialog had.
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("Cancel Reservation")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Cancel Cy Ng's reservation?")) << texts.join(" | ").toStdString();
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);
    settle();
    EXPECT_TRUE(scheduleApi->actions.isEmpty());
    EXPECT_EQ(strip()->state().selectedSlotId, 2) << "Keep changes nothing";

    QTest::mouseClick(chipOf(2, 0, ScheduleAction::cancel), Qt::LeftButton);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->buttons()[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scheduleApi->actions.isEmpty(); }, 5000));
    EXPECT_EQ(scheduleApi->actions, (QList<ScheduleApi::Action>{{"cancel", "MRD-2"}}));
    EXPECT_EQ(strip()->state().selectedSlotId, std::nullopt);
}

// The order matters here: the refusal opens a dialog, and the schedule is read again after the
// dialog has been closed. The count is therefore checked both before and after the closing tap.
TEST_F(ScheduleStripTest, ACloudRefusalIsShownThenTheScheduleReloads)
{
    scheduleApi->checkinRefusal = CloudUnavailableException(
        QStringLiteral("http_503"), QStringLiteral("The booking service is offline."));
    openPanel();
    strip()->selectSlot(2);
    const int readsBefore = scheduleApi->scheduleReads;
    QTest::mouseClick(chipOf(2, 0, ScheduleAction::checkIn), Qt::LeftButton);
    Dialog* dialog = nullptr;
    // The condition also stores the dialog it finds, for use in the checks below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, 5000));
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("The booking service is offline.")) << texts.join(" | ").toStdString();
    // Gives a reload that did not wait for the dialog the time to show up in the count.
    settle();
    EXPECT_EQ(scheduleApi->scheduleReads, readsBefore) << "the reload waits for the dialog";
    QTest::mouseClick(dialog->buttons().last(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheduleApi->scheduleReads > readsBefore; }, 5000));
}

TEST_F(ScheduleStripTest, APollThatChangesNothingTouchesNoCard)
{
    openPanel();
    strip()->selectSlot(1);
    // A QPointer becomes null when its object is deleted, so a card that was deleted and rebuilt
    // is noticed even if the new one happens to get the same address.
    const QPointer<SlotCard> card = strip()->cardFor(1);
    const QPointer<ReservationRow> row = card->rows()[0];
    editData(*state, [this](StationData& d) { d.schedule = day; });  // the same schedule again
    panel->renderNow();
    settle();
    ASSERT_TRUE(card && row);
    EXPECT_EQ(strip()->cardFor(1), card.data());
    EXPECT_EQ(card->rows()[0], row.data());
    // Setting the view a card already has reports that nothing changed.
    EXPECT_FALSE(card->setView(card->view()));

    // A changed slot updates that card only; a slot gone takes its selection.
    ScheduleData changed = day;
    changed.timeSlots.removeFirst();
    // With slot 1 removed, index 0 is slot 2. Its count goes from 1 to 4, so its label must read
    // "4/4" on the very same card object.
    changed.timeSlots[0].bookedCount = 4;
    const QPointer<SlotCard> other = strip()->cardFor(2);
    editData(*state, [&](StationData& d) { d.schedule = changed; });
    panel->renderNow();
    settle();
    EXPECT_FALSE(card) << "the card of a slot that left is gone";
    EXPECT_EQ(strip()->cardFor(2), other.data());
    EXPECT_EQ(other->countLabel()->text(), "4/4");
    // Slot 1 was selected and has left the schedule, so the selection must not go on pointing at
    // it.
    EXPECT_EQ(strip()->state().selectedSlotId, std::nullopt);
}

TEST_F(ScheduleStripTest, HeaderFoldsShowPastRevealsAndRefreshSpins)
{
    // A finished local reservation in a past slot shows with "Show Past".
    SlotReservation done;
    done.isLocal = true;
    done.status = QStringLiteral("cancelled");
    done.customerFirstName = QStringLiteral("Di");
    // A 9:00 slot is past at 10:00, and a cancelled local reservation is finished, so this card
    // stays hidden until the toggle is used.
    day.timeSlots.prepend(slot(9, "9:00", {done}));
    // Just the state gets the edited day here. The backend is given it further down, before the
    // refresh, so that the reload keeps slot 9.
    editData(*state, [this](StationData& d) { d.schedule = day; });
    openPanel();
    EXPECT_EQ(strip()->cardFor(9), nullptr);
    QTest::mouseClick(strip()->showPastToggle(), Qt::LeftButton);
    ASSERT_NE(strip()->cardFor(9), nullptr);
    EXPECT_TRUE(strip()->cardFor(9)->rows()[0]->view().struck);
    EXPECT_NE(strip()->cardFor(9)->graphicsEffect(), nullptr) << "a past slot at half opacity";

    QTest::mouseClick(strip()->headerToggle(), Qt::LeftButton);
    EXPECT_FALSE(strip()->scroller()->isVisible());
    EXPECT_TRUE(strip()->isVisible()) << "the header stays";
    // The same toggle by the keyboard, which unfolds what the click has folded.
    QTest::keyClick(strip()->headerToggle(), Qt::Key_Space);
    EXPECT_TRUE(strip()->scroller()->isVisible());

    // Refresh: a spinner while the Core refreshes, then the schedule is read again.
    scheduleApi->schedule = day;
    const int readsBefore = scheduleApi->scheduleReads;
    QTest::mouseClick(strip()->refreshButton(), Qt::LeftButton);
    EXPECT_EQ(scheduleApi->refreshes, 1);
    // The gate is still closed, so the refresh cannot finish between these checks. The button is
    // disabled meanwhile, which keeps a second refresh from starting.
    EXPECT_TRUE(strip()->refreshing());
    EXPECT_TRUE(strip()->refreshSpinner()->isVisible());
    EXPECT_FALSE(strip()->refreshButton()->isEnabled());
    scheduleApi->gate->open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !strip()->refreshing(); }, 5000));
    EXPECT_FALSE(strip()->refreshSpinner()->isVisible());
    EXPECT_GT(scheduleApi->scheduleReads, readsBefore) << "read again after the refresh";
}

TEST_F(ScheduleStripTest, SlotsScrollSidewaysByWheelAndKeyboard)
{
    QList<TimeSlot> many;
    for (int i = 0; i < 20; ++i) {
        // Gives ids 100 to 119, two minutes apart from 11:00 to 11:38. The minutes are padded to
        // two digits, so i = 3 makes "11:06". The temporary behind qPrintable lives to the end of
        // the statement, and slot() has copied the text by then.
        many.append(slot(100 + i, qPrintable(QStringLiteral("11:%1").arg(i * 2, 2, 10, QChar(u'0'))), {}));
    }
    day.timeSlots = many;
    editData(*state, [this](StationData& d) { d.schedule = day; });
    openPanel();
    QScrollBar* bar = strip()->scroller()->horizontalScrollBar();
    // If the cards fitted the width there would be nothing to scroll, and the checks below could
    // not hold.
    ASSERT_GT(bar->maximum(), 0);
    QWheelEvent down(QPointF(50, 50), strip()->scroller()->mapToGlobal(QPointF(50, 50)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, as that is where a scroll area receives its wheel events.
    QApplication::sendEvent(strip()->scroller()->viewport(), &down);
    EXPECT_GT(bar->value(), 0) << "a vertical wheel scrolls the cards sideways";

    // Back to the start, so that the later position comes from moving the focus and not from the
    // wheel.
    bar->setValue(0);
    SlotCard* first = strip()->cardFor(100);
    first->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 19; ++i) {
        // The focus moves with every key, so each one goes to the widget that has it now. Nineteen
        // steps lead from card 100 to card 119.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    }
    EXPECT_EQ(QApplication::focusWidget(), strip()->cardFor(119));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the focused card is scrolled into view";
    // Return on a focused card selects it as a tap does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(strip()->state().selectedSlotId, 119);
}

// The panel is there in both cases and only changes its visibility, so switching the schedule on
// later needs no new panel.
TEST_F(ScheduleStripTest, HiddenWhereTheStationDoesNotShowTheSchedule)
{
    editData(*state, [](StationData& d) { d.config.cameraScheduleEnabled = false; });
    openPanel();
    EXPECT_FALSE(panel->isVisible());
    editData(*state, [](StationData& d) { d.config.cameraScheduleEnabled = true; });
    panel->renderNow();
    EXPECT_TRUE(panel->isVisible());
}

// --- The reservation sheet -----------------------------------------------------------

class ReservationSheetTest : public ScheduleStripTest {
protected:
    // Opens the sheet over an empty page, without a strip, so the panel stays null in these tests.
    // The task is detached because a test has to work with the sheet while it is open. Null means
    // that the topmost modal is not the reservation sheet.
    ScheduleReservationSheet* openSheet()
    {
        open(new QWidget);
        detach(openReservationSheet(*state, navigator->base()), "the sheet under test");
        settle();
        const QList<Modal*> modals = navigator->overlay()->modals();
        auto* bottom = modals.isEmpty() ? nullptr : qobject_cast<BottomSheet*>(modals.last());
        return bottom ? qobject_cast<ScheduleReservationSheet*>(bottom->content()) : nullptr;
    }
    bool sheetOpen() const { return !navigator->overlay()->modals().isEmpty(); }
};

TEST_F(ReservationSheetTest, AddsAReservationAtTheChosenTime)
{
    // Set before the sheet opens, since the proposed time is taken from the clock then. 8:47 plus
    // five minutes, rounded down, is 8:50, and the hour is raised to 9.
    platform.clock.current = QDateTime(QDate(2026, 12, 16), QTime(8, 47));
    ScheduleReservationSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selectedTime(), QDateTime(QDate(2026, 12, 16), QTime(9, 50)));
    EXPECT_EQ(sheet->timePicker()->time(), QTime(9, 50));
    // The group starts at one person and cannot get smaller. Two taps on the larger button make it
    // 3, the size found in the request below.
    EXPECT_FALSE(sheet->smallerButton()->isEnabled());

    // Sent key by key, so the capitals are set during typing. In "o'neil" just the first letter
    // changes, as an apostrophe does not start a new word.
    QTest::keyClicks(sheet->firstNameInput(), QStringLiteral("mary ann"));
    QTest::keyClicks(sheet->lastNameInput(), QStringLiteral("o'neil"));
    EXPECT_EQ(sheet->firstNameInput()->text(), "Mary Ann");
    EXPECT_EQ(sheet->lastNameInput()->text(), "O'neil");
    QTest::mouseClick(sheet->largerButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->largerButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->smallerButton()->isEnabled());
    // Five minutes earlier and an hour later, by the keyboard.
    QTest::keyClick(sheet->timePicker()->minuteWheel(), Qt::Key_Up);
    QTest::keyClick(sheet->timePicker()->hourWheel(), Qt::Key_Down);
    // From 9:50 the minute wheel goes back to 9:45 and the hour wheel on to 10:45. The date stays
    // that of the clock.
    EXPECT_EQ(sheet->selectedTime(), QDateTime(QDate(2026, 12, 16), QTime(10, 45)));
    // Nothing beyond 16:55.
    QTest::keyClick(sheet->timePicker()->hourWheel(), Qt::Key_End);
    QTest::keyClick(sheet->timePicker()->minuteWheel(), Qt::Key_End);
    EXPECT_EQ(sheet->timePicker()->time(), QTime(16, 55));
    // One step back from 16:55, so the request must carry 16:50. This shows that the chosen time
    // is sent and not the proposed one.
    QTest::keyClick(sheet->timePicker()->minuteWheel(), Qt::Key_Up);

    const int readsBefore = scheduleApi->scheduleReads;
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    // The backend answers with no registration, and the sheet closes all the same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetOpen(); }, 5000));
    ASSERT_EQ(scheduleApi->created.size(), 1);
    EXPECT_EQ(scheduleApi->created[0].dump(),
              R"({"first_name":"Mary Ann","last_name":"O'neil","group_size":3,"source_type":1,)"
              R"("reservation_time":"2026-12-16T16:50:00.000"})");
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheduleApi->scheduleReads > readsBefore; }, 5000));
}

TEST_F(ReservationSheetTest, MissingNamesAndFailedRequestsKeepTheSheetOpen)
{
    platform.clock.current = QDateTime(QDate(2026, 12, 16), QTime(17, 30));
    ScheduleReservationSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->timePicker()->time(), QTime(16, 35));
    QTest::keyClicks(sheet->firstNameInput(), QStringLiteral("Ada"));
    // Blanks alone count as a missing name. No body can be built, so the error appears and nothing
    // is sent.
    QTest::keyClicks(sheet->lastNameInput(), QStringLiteral("  "));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheet->errorLabel()->isVisible());
    EXPECT_EQ(sheet->errorLabel()->text(), "First and last name required.");
    EXPECT_TRUE(scheduleApi->created.isEmpty());

    // The Core cannot be reached: a red line, the names kept, "Add" usable again.
    scheduleApi->createFailure = [] { throw TransportError("connection refused"); };
    // Held at the gate so that the busy state can be checked before the failure arrives.
    scheduleApi->holdCreate = true;
    QTest::keyClicks(sheet->lastNameInput(), QStringLiteral("Lovelace"));
    // Return in the last name field sends the form as "Add" does.
    QTest::keyClick(sheet->lastNameInput(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(sheet->isSubmitting());
    EXPECT_TRUE(sheet->addButton()->isBusy());
    EXPECT_FALSE(sheet->errorLabel()->isVisible()) << "the old error goes as the request starts";
    scheduleApi->gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isSubmitting(); }, 5000));
    EXPECT_TRUE(sheetOpen());
    EXPECT_FALSE(sheet->addButton()->isBusy());
    EXPECT_TRUE(sheet->errorLabel()->isVisible());
    // The typed blanks are still in front, because the new text was added to the field and
    // trimming applies to the request, not to the input.
    EXPECT_EQ(sheet->lastNameInput()->text(), "  Lovelace");

    // Cancel closes without sending anything more.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheetOpen(); }, 5000));
    // The one entry is the failed attempt, which was recorded before it threw.
    EXPECT_EQ(scheduleApi->created.size(), 1);
}

}  // namespace
