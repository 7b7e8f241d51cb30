// The self check-in kiosk over AppState with a recording backend: its phases and
// timers, what a search asks the cloud, what a row checks in, the failure dialog,
// the hidden staff exit with and without a Core to check the PIN, and the window
// it holds full screen.

#include "stations/kiosk_station.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/action_button.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "services/local_api_service.h"
#include "station_fixture.h"
#include "stations/kiosk_pieces.h"
#include "widgets/pin_entry_sheet.h"

#include <QCoroTask>
#include <QSignalSpy>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

using Lookup = RecordingApi::Lookup;
using Call = RecordingApi::Call;

// Names are decoded as UTF-8 and may hold accents, while code and time are read as Latin-1. The
// date is the same for every booking made here, so a test that checks a row's detail text varies
// just the code and the time. The time is passed with seconds, as in "14:30:00".
BookingMatch booking(const char* code, const char* first, const char* last, const char* time)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(code);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    m.reservationDate = QStringLiteral("2025-12-15");
    m.startTime = QString::fromLatin1(time);
    return m;
}

// The waits in the tests depend on how these values compare. Keys 150 ms apart stay under the 400
// ms of inactivity, a pause of 300 ms outlasts the 150 ms tap window, and a press of 50 ms falls
// short of the 200 ms hold. Change one value and the qWait calls below have to be checked against
// it.
KioskTimings shortTimings()
{
    KioskTimings t;
    t.inactivity = 400ms;
    t.confirm = 300ms;
    t.exitTap = 150ms;
    t.exitHold = 200ms;
    return t;
}

class KioskTest : public StationTest {
protected:
    KioskTest()
    {
        state->settings().setStationType(StationType::kiosk);
        // The four people cover the statuses the search treats differently: "complete" is not
        // offered, "checked_in" confirms without a call, "registered" is checked in. The names
        // overlap on purpose: "Ann" finds several of them, while "annie" finds Annie Ek alone,
        // because "Mary Anne" has no "i".
        day = {person(1, QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("complete")),
               person(2, QStringLiteral("Anna"), QStringLiteral("Lund"), QStringLiteral("checked_in")),
               person(3, QStringLiteral("Annie"), QStringLiteral("Ek"), QStringLiteral("registered")),
               person(4, QStringLiteral("Mary Anne"), QStringLiteral("Smith"),
                      QStringLiteral("registered"))};
        setDay(day);
    }

    // Puts one list in the backend's two answers and in the state's own data, so that a local
    // search and a fresh read from the backend agree. The member day is not updated: after a call
    // with another list it still holds the four people of the constructor.
    void setDay(const QList<Registration>& registrations)
    {
        api->registrations = registrations;
        api->allTime = registrations;
        editData(*state, [&](StationData& d) { d.registrations = registrations; });
    }

    // Has to run before search, tapCorner or any other use of kiosk, which is null until then.
    // Settings, data and backend answers are prepared ahead of this call in the tests.
    KioskStation* openKiosk()
    {
        kiosk = open(new KioskStation(*state, shortTimings()));
        return kiosk;
    }

    // Goes through the real field and the Return key, then waits until the kiosk no longer reports
    // a running search. From any phase but entry it first calls goEntry, which leaves an empty
    // field; called while the entry is already showing, it adds to the text that is there. A
    // timeout fails the test but returns from this helper only, so the caller runs on.
    void search(const QString& text)
    {
        if (kiosk->phase() != KioskPhase::entry) {
            kiosk->goEntry();
        }
        QTest::keyClicks(kiosk->field(), text);
        QTest::keyClick(kiosk->field(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !kiosk->kioskState().searching; }, 5000));
        settle();
    }

    // Compares the whole title, first and last name together, and returns the first match. The
    // null result is also used as a check in itself, to show that a person is not offered.
    KioskMatchTile* tileNamed(const QString& title) const
    {
        for (KioskMatchTile* tile : kiosk->tiles()) {
            if (tile->match().title == title) {
                return tile;
            }
        }
        return nullptr;
    }

    // Clicks without a pause, so that a run of taps fits in the 150 ms window. Taps from an
    // earlier call still count if that window has not passed, which is why tests wait 300 ms
    // between runs.
    void tapCorner(int times)
    {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(kiosk->exitArea(), Qt::LeftButton);
        }
    }

    // Looks only at the topmost overlay entry. A bottom sheet with other content gives null too,
    // so a non-null result means the PIN entry itself is in front.
    PinEntrySheet* pinSheet() const
    {
        auto* sheet = qobject_cast<BottomSheet*>(navigator->overlay()->top());
        return sheet ? qobject_cast<PinEntrySheet*>(sheet->content()) : nullptr;
    }

    // Takes the last entry in the list of modals and returns null when there is none or when it is
    // not a Dialog.
    Dialog* dialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    QList<Registration> day;
    KioskStation* kiosk = nullptr;
};

TEST_F(KioskTest, TheIdleCardLeadsToTheEntryWithTheFieldFocused)
{
    editStatus(*state, [](ConnectionStatus& c) { c.eventName = QStringLiteral("Santa's Grotto"); });
    openKiosk();
    kiosk->renderNow();
    EXPECT_EQ(kiosk->phase(), KioskPhase::idle);
    EXPECT_EQ(kiosk->idleCard()->welcome(), QStringLiteral("Welcome to Santa's Grotto"));
    EXPECT_TRUE(kiosk->animating());
    QTest::mouseClick(kiosk->idleCard(), Qt::LeftButton);
    EXPECT_EQ(kiosk->phase(), KioskPhase::entry);
    EXPECT_TRUE(kiosk->field()->hasFocus());
    // The timer has to run from the moment the entry opens, not from the first key, or a guest who
    // taps the card and walks away would leave the kiosk there.
    EXPECT_TRUE(kiosk->resetTimerActive());
    QTest::mouseClick(kiosk->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk->phase(), KioskPhase::idle);
}

TEST_F(KioskTest, TwoLettersWithoutALocalMatchDoNotAskTheCloud)
{
    openKiosk();
    // "Zq" matches none of the four people and is two characters long, so both conditions for
    // staying local are met. The guest still gets a results page, with the message and the sign-up
    // button in place of rows.
    search(QStringLiteral("Zq"));
    EXPECT_EQ(kiosk->phase(), KioskPhase::results);
    EXPECT_TRUE(api->lookups.isEmpty());
    EXPECT_EQ(kiosk->resultsTitle()->text(), QStringLiteral("Is this you?"));
    EXPECT_EQ(kiosk->resultsMessage(), QStringLiteral("We couldn't find a reservation for that."));
    EXPECT_TRUE(kiosk->signUpInsteadButton()->isVisible());
    EXPECT_TRUE(kiosk->tiles().isEmpty());

    QTest::mouseClick(kiosk->backButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk->phase(), KioskPhase::entry);
    // Going back must empty the field, so that the next search does not start with the old text in
    // front of it.
    EXPECT_TRUE(kiosk->field()->text().isEmpty());
}

TEST_F(KioskTest, IdentifiersAndNamesAreLookedUpApart)
{
    openKiosk();
    // Each pair is a query and whether it should be looked up as a name. A digit or an "@" makes
    // it an identifier, while letters alone count as a name, even six of them as in "abcdef". None
    // of the queries matches a local person, since a local match would keep the cloud out of it.
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("ABC123"), false},
        {QStringLiteral("abcdef"), true},
        {QStringLiteral("Noel Winter"), true},
        {QStringLiteral("noel@example.org"), false},
    };
    for (const auto& [query, byName] : cases) {
        search(query);
        ASSERT_FALSE(api->lookups.isEmpty()) << query.toStdString();
        // The query reaches the backend in lower case: "ABC123" is asked for as "abc123".
        EXPECT_EQ(api->lookups.last(), (Lookup{query.toLower(), byName})) << query.toStdString();
    }
    EXPECT_EQ(api->lookups.size(), 4);

    // Local rows are enough: the cloud is not asked.
    search(QStringLiteral("annie"));
    EXPECT_EQ(api->lookups.size(), 4);
    EXPECT_EQ(kiosk->tiles().size(), 1);
}

TEST_F(KioskTest, FinishedVisitsAreNotOfferedAndTheCheckedInConfirmWithoutACall)
{
    openKiosk();
    search(QStringLiteral("Ann"));
    EXPECT_EQ(tileNamed(QStringLiteral("Anna Berg")), nullptr) << "complete";
    KioskMatchTile* lund = tileNamed(QStringLiteral("Anna Lund"));
    ASSERT_NE(lund, nullptr);
    EXPECT_EQ(lund->match().detail, QStringLiteral("C2 · Already checked in"));
    ASSERT_NE(tileNamed(QStringLiteral("Annie Ek")), nullptr);
    EXPECT_EQ(tileNamed(QStringLiteral("Annie Ek"))->match().detail, QStringLiteral("C3 · Tap to check in"));

    QTest::mouseClick(lund, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::confirm; }, 5000));
    // Anna Lund is already checked in, so her tap leads to the same confirmation without sending a
    // move. The later check for exactly one call, for id 3, relies on this list still being empty
    // here.
    EXPECT_TRUE(api->calls.isEmpty());
    EXPECT_EQ(kiosk->confirmTitleLabel()->text(), QStringLiteral("You're all set, Anna!"));

    // A tap anywhere on the confirmation goes back to idle.
    QTest::mouseClick(kiosk->confirmPage(), Qt::LeftButton, {}, QPoint(500, 600));
    EXPECT_EQ(kiosk->phase(), KioskPhase::idle);

    search(QStringLiteral("annie"));
    QTest::mouseClick(tileNamed(QStringLiteral("Annie Ek")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::confirm; }, 5000));
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::checkIn, 3}}));
    EXPECT_EQ(kiosk->confirmMessageLabel()->text(),
              QStringLiteral("You're checked in — please have a seat and we'll call you shortly."));
}

TEST_F(KioskTest, TwelveMatchesShowEightRows)
{
    QList<Registration> many;
    for (qint64 id = 1; id <= 12; ++id) {
        many.append(person(id, QStringLiteral("Noel"), QStringLiteral("Winter %1").arg(id),
                           QStringLiteral("registered")));
    }
    // Replaces the day before the kiosk opens. All twelve guests are registered and match "noel",
    // so the limit on rows is the one thing that can bring the count down to eight.
    setDay(many);
    openKiosk();
    search(QStringLiteral("noel"));
    EXPECT_EQ(kiosk->tiles().size(), 8);
    EXPECT_TRUE(api->lookups.isEmpty());
}

TEST_F(KioskTest, ABookingShowsItsStartTimeInHoursAndMinutesAndGreetsTheFirstName)
{
    // No local person matches "holly", so the search has to go to the cloud and this answer
    // supplies the single row.
    api->lookupAnswers = {{.matches = {booking("MX42", "Mary Jane", "Holly", "14:30:00")}}};
    openKiosk();
    search(QStringLiteral("holly"));
    ASSERT_EQ(kiosk->tiles().size(), 1);
    KioskMatchTile* tile = kiosk->tiles().first();
    EXPECT_EQ(tile->match().title, QStringLiteral("Mary Jane Holly"));
    EXPECT_EQ(tile->match().detail, QStringLiteral("MX42 · 2025-12-15 14:30"));

    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::confirm; }, 5000));
    // A booking is checked in by its confirmation code and recorded in checkins, unlike a local
    // registration, which shows up in calls with its id.
    EXPECT_EQ(api->checkins, QList<QString>{QStringLiteral("MX42")});
    // The greeting takes the first word of the first name: "Mary Jane" becomes "Mary", though the
    // row shows the full name.
    EXPECT_EQ(kiosk->confirmTitleLabel()->text(), QStringLiteral("You're all set, Mary!"));
    // Six seconds (shortened here) and the next guest finds the idle card.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::idle; }, 5000));
}

TEST_F(KioskTest, ARefusedLookupSendsTheGuestToAHost)
{
    // This text must not reach the guest. The results message checked below is the kiosk's own
    // wording, which makes clear that the reservation may still exist, unlike the plain "couldn't
    // find" message after an empty search.
    const QString message = QStringLiteral("The booking service is offline.");
    api->lookupAnswers = {
        {.refusal = CloudUnavailableException(QStringLiteral("cloud_offline"), message)}};
    openKiosk();
    search(QStringLiteral("holly"));
    EXPECT_EQ(kiosk->resultsTitle()->text(), QStringLiteral("Please see a host"));
    EXPECT_EQ(kiosk->resultsMessage(),
              QStringLiteral("We can’t check online bookings right now, so your reservation may "
                             "still be there. A host can check you in from your confirmation email."));
    EXPECT_TRUE(kiosk->refusedSignUpButton()->isVisible());
}

TEST_F(KioskTest, AFailedCheckInSaysSoAndKeepsTheResults)
{
    // The backend answers the move with false. The kiosk must then stay on the results, so that
    // the guest does not see a confirmation for a check-in that did not happen.
    api->moveAnswer = false;
    openKiosk();
    search(QStringLiteral("annie"));
    QTest::mouseClick(tileNamed(QStringLiteral("Annie Ek")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000));
    EXPECT_EQ(kiosk->phase(), KioskPhase::results);
    EXPECT_EQ(kiosk->tiles().size(), 1);
    Dialog* shown = dialog();
    ASSERT_EQ(shown->buttons().size(), 1);
    EXPECT_EQ(shown->buttons().first()->text(), QStringLiteral("OK"));
    QStringList texts;
    for (const ThemedLabel* label : shown->findChildren<ThemedLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Something went wrong")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("We couldn't check you in just now. Please see a host for help.")));
}

TEST_F(KioskTest, AMinuteWithoutATouchEmptiesTheFieldAndTypingKeepsItAwake)
{
    openKiosk();
    kiosk->goEntry();
    // Keys at less than the inactivity time apart, for longer than it lasts.
    for (int i = 0; i < 5; ++i) {
        // Five keys with 150 ms after each take about 750 ms, well past the 400 ms limit, so the
        // entry survives only if every key starts the timer again. After the last wait some 250 ms
        // remain before the kiosk goes idle.
        QTest::keyClick(kiosk->field(), Qt::Key_A);
        QTest::qWait(150);
        ASSERT_EQ(kiosk->phase(), KioskPhase::entry) << i;
    }
    EXPECT_EQ(kiosk->field()->text(), QStringLiteral("aaaaa"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::idle; }, 2000));
    EXPECT_TRUE(kiosk->field()->text().isEmpty());

    // The results go back to idle the same way.
    search(QStringLiteral("annie"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::idle; }, 2000));
}

TEST_F(KioskTest, SevenQuickCornerTapsAskForTheStationPin)
{
    openKiosk();
    tapCorner(6);
    QTest::qWait(300);  // more than the tap window
    tapCorner(1);
    settle();
    EXPECT_EQ(pinSheet(), nullptr) << "the pause lost the six taps";
    // Lets the single tap above expire. Otherwise it would count with the five corner taps and the
    // one beside the card, 1 + 5 + 1 = 7, and the sheet would open one tap too early.
    QTest::qWait(300);

    tapCorner(5);
    EXPECT_EQ(pinSheet(), nullptr);
    // Taps beside the idle card count as well.
    const QPoint beside(kiosk->width() - 10, kiosk->height() - 10);
    QWidget* idleScreen = kiosk->childAt(beside);
    ASSERT_NE(idleScreen, nullptr);
    // The click goes to whichever child lies under that point, so the position is translated from
    // kiosk coordinates to that widget's own. It is the sixth tap of the run, and the next one in
    // the corner completes the seven.
    QTest::mouseClick(idleScreen, Qt::LeftButton, {}, idleScreen->mapFrom(kiosk, beside));
    EXPECT_EQ(pinSheet(), nullptr);
    tapCorner(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinSheet() != nullptr; }, 2000));
    PinEntrySheet* sheet = pinSheet();
    QStringList texts;
    for (const ThemedLabel* label : sheet->findChildren<ThemedLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Exit Self Check-In")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Enter the station PIN to leave the kiosk.")));

    // This backend accepts no PIN: the kiosk stays.
    QSignalSpy leaving(kiosk, &KioskStation::settingsRequested);
    QTest::keyClicks(sheet->pinField(), QStringLiteral("1234"));
    QTest::keyClick(sheet->pinField(), Qt::Key_Return);
    // The PIN check finishes later, so this waits until the sheet is gone or shows an error. The
    // spy then proves that no request to leave was sent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !pinSheet() || !pinSheet()->errorLabel()->text().isEmpty(); }, 2000));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinSheet() == nullptr; }, 2000));
    EXPECT_EQ(leaving.count(), 0);
    EXPECT_EQ(kiosk->phase(), KioskPhase::idle);
}

TEST_F(KioskTest, WithoutACoreToCheckAPinStaffHoldTheCornerAndConfirm)
{
    // Blocks until the switch to the local service is complete. The assertion after it guards the
    // premise: with another backend the seven taps would ask for a PIN and the hold would not be
    // tested.
    QCoro::waitFor(state->setLanSyncEnabled(false));
    ASSERT_NE(dynamic_cast<LocalApiService*>(state->api().get()), nullptr);
    openKiosk();
    QSignalSpy leaving(kiosk, &KioskStation::settingsRequested);

    // Seven taps alone open nothing a guest could use.
    tapCorner(7);
    settle();
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    QTest::qWait(300);

    // A short press after the taps is not enough.
    tapCorner(7);
    QTest::mousePress(kiosk->exitArea(), Qt::LeftButton);
    QTest::qWait(50);
    QTest::mouseRelease(kiosk->exitArea(), Qt::LeftButton);
    // Outlasts both the rest of the 200 ms hold and the tap window, so a dialog opened by mistake
    // would be seen and the next run starts from zero.
    QTest::qWait(300);
    EXPECT_EQ(dialog(), nullptr);

    // Held long enough: the confirmation, and "Leave Kiosk" leads out.
    tapCorner(7);
    // The button stays down while the test waits, as the dialog has to open from the hold itself
    // and not from the release.
    QTest::mousePress(kiosk->exitArea(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 2000));
    QTest::mouseRelease(kiosk->exitArea(), Qt::LeftButton);
    Dialog* confirm = dialog();
    ASSERT_EQ(confirm->buttons().size(), 2);
    EXPECT_EQ(confirm->buttons()[0]->text(), QStringLiteral("Stay"));
    QTest::mouseClick(confirm->buttons()[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving.count() == 1; }, 2000));
}

TEST_F(KioskTest, HoldsTheWindowFullScreenOnlyWhileItShows)
{
    openKiosk();
    EXPECT_TRUE(platform.window.holdsFullScreen());
    EXPECT_TRUE(platform.window.isFullScreen());
    platform.window.setFullScreen(false);
    EXPECT_TRUE(platform.window.isFullScreen()) << "held";

    kiosk->hide();
    EXPECT_FALSE(platform.window.holdsFullScreen());
    EXPECT_FALSE(kiosk->animating()) << "nothing moves unseen";
    kiosk->show();
    EXPECT_TRUE(platform.window.holdsFullScreen());
    EXPECT_TRUE(kiosk->animating());
    // Destroys the station's page without hiding it first, to show that the hold on the window
    // ends with the kiosk as well. The fixture's pointer is then cleared because it would
    // otherwise refer to a deleted object.
    delete navigator;
    navigator = nullptr;
    EXPECT_FALSE(platform.window.holdsFullScreen());
}

}  // namespace
