// The walk-in sheet at the desk and at the camera with a rich configuration, its
// opt-in step and its error line; the package page with a selection, and its
// upsell question.

#include "gallery.h"

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/navigator.h"
#include "kit/text_field.h"
#include "recording_api.h"
#include "screens/walkin/package_select_sheet.h"
#include "screens/walkin/walk_in_children.h"
#include "screens/walkin/walk_in_field_rows.h"
#include "screens/walkin/walk_in_sheet.h"
#include "services/detached.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vorn::gallery {

namespace {

// Opens the walk-in sheet and the package page over a desk whose form configuration and catalog
// are written here as JSON. setUpDesk() prepares the state and installs a GalleryApi that answers
// with the chosen configuration; only then is a sheet or page created. openSheet() runs the event
// loop until the configuration has loaded, because the inputs are looked up by key afterwards.
// Submits and saves are started but not waited for, so a build function can return while the sheet
// shows an error, a further step or a question.
const char* const richFields = R"({
    "fields": [
        {"field": "name", "label": "Parent / Guardian", "enabled": true, "required": true},
        {"field": "email", "label": "Email", "enabled": true},
        {"field": "phone", "label": "Phone", "enabled": true},
        {"field": "childName", "label": "Children", "enabled": true, "required": true},
        {"field": "childAge", "label": "Age", "enabled": true},
        {"field": "childWishlist", "label": "Wish List", "enabled": true},
        {"field": "groupSize", "label": "Group Size", "enabled": true},
        {"field": "ageRange", "label": "Age Range", "enabled": true},
        {"field": "petType", "label": "Pet", "enabled": true},
        {"field": "dateOfBirth", "label": "Date of Birth", "enabled": true},
        {"field": "postalCode", "label": "ZIP Code", "enabled": true},
        {"field": "orderText", "label": "Notes", "enabled": true}],
    "customFields": [
        {"field": "elf_shirt", "label": "Elf shirt size", "type": "select",
         "options": ["Kids S", "Kids M", "Kids L", "Adult"]},
        {"field": "allergies", "label": "Allergies", "required": true}],
    "optIns": [
        {"key": "marketing", "label": "Send me holiday offers by email"},
        {"key": "photo_release", "label": "I agree to the photo release terms", "required": true}],
    "photoCodeMode": "auto+manual",
    "requireEmailOrPhone": true,
    "allowRequiredOverride": true,
    "allowMultiple": true,
    "petTypeOptions": ["Dog", "Cat", "Rabbit"]})";

// With firstAndLast off the name is one input, "fullname", in place of "first" and "last". Email
// and phone are not required singly, but requireEmailOrPhone asks for one of them.
const char* const shortFields = R"({
    "fields": [
        {"field": "name", "label": "Name", "enabled": true, "required": true},
        {"field": "email", "label": "Email", "enabled": true},
        {"field": "phone", "label": "Phone", "enabled": true}],
    "requireEmailOrPhone": true,
    "allowRequiredOverride": true,
    "firstAndLast": false})";

// Overrides the form configuration alone; other calls go to RecordingApi. The JSON is kept as a
// bare pointer that is not owned, so it must outlive the object, as the literals above do.
class GalleryApi : public test::RecordingApi {
public:
    GalleryApi(const Clock& clock, const char* fields) : RecordingApi(clock), fields_(fields) {}
    QCoro::Task<FieldConfig> getConfigFields() override
    {
        co_return FieldConfig::fromJson(json::parse(QByteArray(fields_)));
    }

private:
    const char* fields_;
};

// The raw string needs its J delimiter: "Holiday cards (10)" contains a bracket followed by a
// quote, which would end a plain one. Its \n stays as two characters for the JSON parser to
// decode. The prices cover a higher compare price (35 against 29), an equal one (89) and none.
CatalogData catalog()
{
    return CatalogData::fromJson(json::parse(QByteArray(R"J({
        "enabled": true,
        "packages": [
            {"id": 1, "name": "Classic", "description": "One print and two digital photos",
             "inclusions": "1 print (5×7)\n2 digital images", "base_price": 29,
             "compare_at_price": 35, "image_url": "/api/catalog/images/classic.png",
             "suggested_addons": [
                {"id": 101, "name": "Keepsake ornament", "price": 12,
                 "image_url": "/api/catalog/images/ornament.png"},
                {"id": 102, "name": "Extra 5×7 print", "price": 8.5}]},
            {"id": 2, "name": "Deluxe", "description": "Prints, every digital photo and an ornament",
             "inclusions": "2 prints (5×7)\nAll digital images\n1 keepsake ornament",
             "base_price": 49, "is_featured": true, "featured_label": "",
             "image_url": "/api/catalog/images/deluxe.png",
             "suggested_addons": [{"id": 103, "name": "Photo mug", "price": 15}]},
            {"id": 3, "name": "Gold Sleigh", "base_price": 89, "compare_at_price": 89}],
        "also_like": [{"id": 105, "name": "Holiday cards (10)", "price": 18},
                      {"id": 106, "name": "Snow globe", "price": 22}],
        "nudges": [{"addon": {"id": 101, "name": "Keepsake ornament", "price": 12},
                    "nudge_text": ""}]})J")));
}

void setUpDesk(Fixture& f, StationType type, const char* fields = richFields)
{
    test::setUpCoordinated(*f.state, QStringLiteral("http://127.0.0.1:9"), type);
    // Installed after the coordinated setup and before any sheet is created, so the sheet's
    // request for its fields is answered by GalleryApi.
    f.state->connection().useBackend(std::make_shared<GalleryApi>(f.platform.clock, fields));
    test::editData(*f.state, [](StationData& d) { d.catalog = catalog(); });
}

// Runs the event loop until `done` holds, or gives up after two seconds without telling the caller
// which it was. If `done` holds at the start, no events are processed.
void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents();
    }
}

// The sheet over an empty station, its configuration loaded.
WalkInSheet* openSheet(Fixture& f, Navigator* navigator, WalkInMode mode)
{
    auto* sheet = new WalkInSheet(*f.state, mode);
    BottomSheet::present(navigator, sheet);
    // Presented first, then waited for. The sheet pointer is captured by value and must stay alive
    // throughout the wait.
    waitUntil([sheet] { return !sheet->isLoading(); });
    return sheet;
}

// Looks an input up by its configuration key. If there is none, or it is not a TextField, the cast
// gives null and nothing is typed.
void type(WalkInSheet* sheet, const char* key, const char* text)
{
    if (auto* field = qobject_cast<TextField*>(sheet->input(QLatin1String(key)))) {
        field->setText(QString::fromUtf8(text));
    }
}

Navigator* walkIn(Fixture& f, WalkInMode mode, bool filled)
{
    // Capture mode belongs to the camera station; any other mode gets the host desk.
    setUpDesk(f, mode == WalkInMode::capture ? StationType::camera : StationType::host);
    auto* navigator = new Navigator(new QWidget);
    WalkInSheet* sheet = openSheet(f, navigator, mode);
    if (filled) {
        type(sheet, "first", "Mary Ann");
        type(sheet, "last", "Smith");
        type(sheet, "code", "K7Q2");
        // The second card has to be added before cards()[1] is used below.
        sheet->children()->addChild();
        sheet->children()->cards()[0]->nameInput()->setText(QStringLiteral("Ann"));
        sheet->children()->cards()[1]->nameInput()->setText(QStringLiteral("Bo"));
        // "Dog" is one of the petTypeOptions in richFields.
        sheet->choice(QStringLiteral("petType"))->setValue(QStringLiteral("Dog"));
    }
    return navigator;
}

Navigator* packagePage(Fixture& f, bool nudge)
{
    setUpDesk(f, StationType::host);
    auto* navigator = new Navigator(new QWidget);
    Registration r;
    r.id = 42;
    r.firstName = QStringLiteral("Mary Ann");
    r.lastName = QStringLiteral("Smith");
    r.code = QStringLiteral("K7Q2");
    auto* page = new PackageSelectSheet(*f.state, r);
    navigator->push(page);
    // The package is chosen before its extras: 102 is an add-on suggested for package 1, and 105
    // comes from the also_like list. At the catalog's prices this is 29 + 2 × 8.50 + 18 = 64.
    page->selectPackage(1);
    page->changeQuantity(102, 2);
    page->changeQuantity(105, 1);
    if (nudge) {
        // Detached, since waiting here would hold up the build at the upsell question. The
        // catalog's nudge is for add-on 101, which is not among the extras chosen above.
        detach(page->save(false), "the gallery's save");
    }
    return navigator;
}

}  // namespace

VORN_GALLERY({.screen = "walk-in",
              .state = "desk-rich",
              .size = {1024, 1500},
              .build = [](Fixture& f) { return walkIn(f, WalkInMode::host, true); }});

VORN_GALLERY({.screen = "walk-in",
              .state = "camera-empty",
              .size = {800, 600},
              .build = [](Fixture& f) { return walkIn(f, WalkInMode::capture, false); }});

VORN_GALLERY({.screen = "walk-in",
              .state = "contact-error",
              .size = {800, 900},
              .build = [](Fixture& f) {
                  setUpDesk(f, StationType::host, shortFields);
                  auto* navigator = new Navigator(new QWidget);
                  WalkInSheet* sheet = openSheet(f, navigator, WalkInMode::host);
                  // The name meets the only required field, so what is still missing is an email
                  // or a phone number.
                  type(sheet, "fullname", "Mary Ann Smith");
                  detach(sheet->submitPressed(), "the gallery's submit");
                  return navigator;
              }});

VORN_GALLERY({.screen = "walk-in",
              .state = "opt-ins",
              .size = {800, 700},
              .build = [](Fixture& f) {
                  Navigator* navigator = walkIn(f, WalkInMode::capture, true);
                  // walkIn() returns only the navigator, so the sheet is found among its children.
                  auto* sheet = navigator->findChild<WalkInSheet*>();
                  // One contact is enough for requireEmailOrPhone.
                  type(sheet, "email", "mary@example.com");
                  // Submit is pressed twice, with the required allergies field still empty in a
                  // configuration that sets allowRequiredOverride. As the first is not waited for,
                  // the second starts as soon as the first finishes or suspends.
                  detach(sheet->submitPressed(), "the gallery's submit");
                  detach(sheet->submitPressed(), "the gallery's submit");
                  return navigator;
              }});

VORN_GALLERY({.screen = "package",
              .state = "selection",
              .size = {900, 1100},
              .build = [](Fixture& f) { return packagePage(f, false); }});

VORN_GALLERY({.screen = "package",
              .state = "nudge",
              .size = {900, 800},
              .build = [](Fixture& f) { return packagePage(f, true); }});

}  // namespace vorn::gallery
