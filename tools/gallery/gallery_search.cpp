// The station search with each kind of result, at the preview station: today's
// and earlier days' matches, the cloud being asked, bookings found by name and by
// identifier, a refusal and no matches; the detail page that offers editing and
// the edit registration page.

#include "gallery.h"
#include "kit/button.h"
#include "kit/navigator.h"
#include "kit/text_field.h"
#include "recording_api.h"
#include "screens/registration/edit_registration_sheet.h"
#include "screens/station/station_screen.h"
#include "state_shapes.h"
#include "stations/station_search.h"
#include "widgets/customer_detail_sheet.h"

namespace vorn::gallery {

namespace {

// The registration starts outside the active queue, which editable() changes for its guest. The
// creation time is passed as text, so a caller can choose today, an earlier day or, as editable()
// does, none.
Registration person(qint64 id, const char* first, const char* last, const char* status,
                    const QString& createdAt)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    // The code comes from the id, padded with zeros to three digits: id 1 gives K037Q, and id 22
    // gives 814 and so K814Q. Because 37 shares no factor with 1000, ids below 1000 get distinct
    // codes.
    r.code = QStringLiteral("K%1Q").arg(id * 37 % 1000, 3, 10, QLatin1Char('0'));
    r.status = QString::fromLatin1(status);
    r.createdAt = createdAt;
    r.isQueueActive = false;
    return r;
}

// The date is the same for each booking, so the matches in a result differ by code, name, time and
// status.
BookingMatch booking(const char* code, const char* first, const char* last, const char* time,
                     const char* status)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(code);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    m.reservationDate = QStringLiteral("2025-12-15");
    m.startTime = QString::fromLatin1(time);
    m.status = QString::fromLatin1(status);
    return m;
}

// A connected preview station whose backend answers lookups with `answers`.
std::shared_ptr<test::RecordingApi> previewStation(Fixture& f,
                                                   QList<test::RecordingApi::LookupAnswer> answers)
{
    // The backend shares the fixture's clock, so the date it calls today, used for the creation
    // times below, follows that clock and not the machine's.
    auto api = std::make_shared<test::RecordingApi>(f.platform.clock);
    const QString today = api->todayDateString() + QStringLiteral("T10:00:00");
    const QString earlier = QStringLiteral("2025-11-29T15:20:00");
    QList<Registration> day = {person(1, "Annabel", "Whitfield", "checked_in", today),
                               person(2, "Hannah", "Okafor", "photographed", today),
                               person(3, "Marcus", "Lindqvist", "previewing", today)};
    Registration test = person(4, "Anneliese", "Test", "registered", today);
    // Replaces the code that person() worked out from the id, which would have been K148Q.
    test.code = QStringLiteral("__TEST__");
    day.append(test);
    api->registrations = day;
    // Marcus, the guest with the previewing status, is the one in the queue.
    api->queue = {day[2]};
    // The full history starts as a copy of today's four registrations and gains two from an
    // earlier day, six in all. Those two are not in the station's own data below, so a search can
    // find them only through the backend.
    api->allTime = day;
    api->allTime.append(person(21, "Joanna", "Berg", "complete", earlier));
    api->allTime.append(person(22, "Anna", "Van der Westhuizen-Montgomery", "complete", earlier));
    api->lookupAnswers = std::move(answers);
    // The cloud status is set here on the backend and again on the connection below, so that the
    // two agree.
    api->status.cloud = CloudStatus{};
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:8585"), StationType::preview);
    // Comes after the coordinated set-up, which gives the station a server address; from here its
    // requests go to the recording backend instead.
    f.state->connection().useBackend(api);
    test::editStatus(*f.state, [](ConnectionStatus& c) {
        c.connected = true;
        c.cloudStatus = CloudStatus{};
    });
    test::editData(*f.state, [&](StationData& d) {
        // The station's data is filled directly with what the backend holds, so the screen has its
        // guests without waiting for a fetch.
        d.queue = api->queue;
        d.registrations = day;
    });
    // Returned so that a caller can still change how the backend behaves after the station is set
    // up, as the saving picture does.
    return api;
}

// The framed station with `query` typed into its search; the cloud is asked at
// once when `lookUp`.
QWidget* searched(Fixture& f, const char* query, bool lookUp,
                  QList<test::RecordingApi::LookupAnswer> answers = {})
{
    // Must come before the screen is built, since the screen works on the state and backend
    // prepared here.
    previewStation(f, std::move(answers));
    auto* navigator = new Navigator(new StationScreen(*f.state, *f.standalone));
    // The station screen creates the search itself, so it is looked up by type among the
    // navigator's descendants.
    auto* search = navigator->findChild<StationSearch*>();
    search->field()->setText(QString::fromUtf8(query));
    // Without this step the search is left as it stands right after typing, which is what the
    // local and checking pictures need. With it, the prepared answers come into play.
    if (lookUp) {
        search->lookUpNow();
    }
    return navigator;
}

// Registers one search picture. No size is given, so the entry's default applies, and 150 ms are
// allowed for results to arrive.
void entry(const char* state, std::function<QWidget*(Fixture&)> build)
{
    add({.screen = QStringLiteral("station-search"),
         .state = QString::fromLatin1(state),
         .build = std::move(build),
         .settle = std::chrono::milliseconds(150)});
}

const int registered = [] {
    // Five of the six people have these letters in their first name, among them Hannah and Joanna,
    // where they are not at the start. Joanna and Anna are from the earlier day.
    entry("local", [](Fixture& f) { return searched(f, "ann", false); });
    // Nobody at the station is called Zoe, so local results can't hide the state in which the
    // cloud is being asked. The next entry uses the same text and goes on to the answer.
    entry("checking", [](Fixture& f) { return searched(f, "Zoe N", false); });
    entry("found-by-name", [](Fixture& f) {
        return searched(
            f, "Zoe N", true,
            {{.matches = {booking("MRD-4821", "Zoe", "Nakamura", "14:30:00", "booked"),
                          booking("MRD-5177", "Zoe", "Nguyen-Abernathy", "15:45:00", "checked_in"),
                          booking("", "", "", "", "")}}});
    });
    // The same booking as the first one above, this time found by an email address instead of a
    // name.
    entry("found-in-cloud", [](Fixture& f) {
        return searched(
            f, "zoe.nakamura@example.com", true,
            {{.matches = {booking("MRD-4821", "Zoe", "Nakamura", "14:30:00", "booked")}}});
    });
    // The answer carries a refusal in place of matches, with a code for the program and a sentence
    // for the person at the desk.
    entry("refused", [](Fixture& f) {
        return searched(
            f, "5550102233", true,
            {{.refusal = CloudUnavailableException(
                  QStringLiteral("cloud_offline"),
                  QStringLiteral("Mirandel can't be reached right now, so this booking can't be "
                                 "checked here. Check the customer's confirmation email."))}});
    });
    // The inner braces make one default answer, with neither matches nor a refusal. A single pair
    // would be an empty list, leaving the backend with no answer prepared.
    entry("no-matches", [](Fixture& f) { return searched(f, "Quentin", true, {{}}); });
    return 0;
}();

// A guest with nearly each field of the form filled, shared by the detail and edit pages. The
// child name field holds two names parted by a semicolon, and id 7 gives the code K259Q.
Registration editable()
{
    Registration r = person(7, "Eleanor", "Whitfield", "previewing", QString());
    r.email = QStringLiteral("eleanor.whitfield@example.com");
    r.phone = QStringLiteral("(555) 010-2233");
    r.childName = QStringLiteral("Ivy; Theo");
    r.groupSize = 4;
    r.postalCode = QStringLiteral("94110");
    r.petType = QStringLiteral("Dog");
    r.petBreed = QStringLiteral("Corgi");
    r.notes = QStringLiteral("Grandma joins at 2:30; wants one photo with the dog.");
    // Overrides the value set by person(), which leaves guests outside the active queue.
    r.isQueueActive = true;
    return r;
}

}  // namespace

// A plain widget serves as the navigator's root, so that the detail page is pushed onto something
// as it would be in use. Passing the registration editor is what makes the page offer editing.
VORN_GALLERY({.screen = "customer-detail", .state = "editable", .build = [](Fixture& f) {
                  previewStation(f, {});
                  auto* navigator = new Navigator(new QWidget);
                  navigator->push(new CustomerDetailSheet(
                      editable(),
                      {{QObject::tr("Send to Checkout"), QColor(0x34, 0xC7, 0x59), {}},
                       {QObject::tr("Retake"), QColor(0x58, 0x56, 0xD6), {}}},
                      {}, registrationEditor(*f.state)));
                  return navigator;
              }});

VORN_GALLERY({.screen = "edit-registration", .state = "filled", .build = [](Fixture& f) {
                  previewStation(f, {});
                  auto* navigator = new Navigator(new QWidget);
                  navigator->push(new EditRegistrationSheet(*f.state, editable()));
                  return navigator;
              }});

// The order matters: updates are held before Save is clicked, so the request stays unanswered and
// the page is caught while saving. The phone number is cleared first, so the form differs from the
// registration it was opened with.
VORN_GALLERY({.screen = "edit-registration", .state = "saving", .build = [](Fixture& f) {
                  auto api = previewStation(f, {});
                  api->holdUpdates = true;
                  auto* navigator = new Navigator(new QWidget);
                  auto* page = new EditRegistrationSheet(*f.state, editable());
                  navigator->push(page);
                  page->phoneInput()->clear();
                  page->saveButton()->click();
                  return navigator;
              }});

// The same form in 420 pixels of width, with the test code in place of K259Q and a group size of 0
// in place of 4.
VORN_GALLERY(
    {.screen = "edit-registration", .state = "narrow", .size = {420, 760}, .build = [](Fixture& f) {
         previewStation(f, {});
         Registration r = editable();
         r.code = QStringLiteral("__TEST__");
         r.groupSize = 0;
         auto* navigator = new Navigator(new QWidget);
         navigator->push(new EditRegistrationSheet(*f.state, r));
         return navigator;
     }});

}  // namespace vorn::gallery
