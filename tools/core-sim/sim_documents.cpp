/*
 * Builds the sample configuration the simulated Core serves: station switches, form fields,
 * entitlement settings, the catalog, themes and closure reasons. Each builder returns a fresh JSON
 * value and shares no state with the others; defaultDocuments gathers them into one Documents. The
 * values refer to each other by id, so the current theme id must name an entry in the theme list.
 * SimEvent reads some of these documents itself, for example when it prices a selection from the
 * catalog.
 */
#include "sim_seed.h"

namespace vorn::sim {

namespace {

Json stationsDocument()
{
    // A braced list of key and value pairs becomes an object. The nested `buttons` value therefore
    // needs its double braces even with a single key; with one pair of braces it would become an
    // array.
    return Json{{"elfStationEnabled", true},
                {"combineHostAndCapture", false},
                {"combinePreviewAndPOS", false},
                {"autoCheckinWalkins", false},
                {"cameraScheduleEnabled", true},
                {"cameraWalkInEnabled", true},
                {"idleTimeoutMinutes", 5},
                {"stationColorCodingEnabled", true},
                {"testButton", true},
                {"showPromoCoinBadge", true},
                {"showBookedItemsOnCards", true},
                {"confirmPrePurchasesAtCheckin", false},
                {"buttons", {{"edit", true}}}};
}

Json sectionsDocument()
{
    return Json{{"host", {{"camera", true}, {"preview", true}, {"completed", true}}},
                {"camera", {{"preview", true}, {"checkout", true}, {"completed", true}}}};
}

Json field(const char* key, const char* label, bool required = false)
{
    // Each standard field starts out enabled; `required` is false unless the caller says
    // otherwise, and here that happens just for the name.
    return Json{{"field", key}, {"label", label}, {"enabled", true}, {"required", required}};
}

Json fieldsDocument()
{
    Json fields = Json::array({
        field("name", "Name", true),
        field("email", "Email"),
        field("phone", "Phone"),
        field("childName", "Children"),
        field("childAge", "Age"),
        field("childWishlist", "Wish List"),
        field("groupSize", "Group Size"),
        field("postalCode", "Postal Code"),
        field("petType", "Pet"),
    });
    // Custom fields are listed apart from the standard ones and carry no `enabled` key. This one
    // brings its own list of options, while allergies below has no `type`.
    Json shirt = Json{{"field", "elf_shirt"},
                      {"label", "Elf shirt size"},
                      {"required", false},
                      {"type", "select"},
                      {"options", Json::array({"Kids S", "Kids M", "Kids L", "Adult"})}};
    Json allergies = Json{{"field", "allergies"}, {"label", "Allergies"}, {"required", false}};
    // The `marketing` key is also known to copyRequestFields, which takes a registration's `optin`
    // from that answer when the request does not send one. Renaming it here alone would break that
    // link.
    Json optIns = Json::array({
        Json{{"key", "marketing"},
             {"label", "Send me holiday offers by email"},
             {"required", false}},
        Json{{"key", "photo_release"},
             {"label", "I agree to the photo release terms"},
             {"required", true}},
    });
    return Json{{"fields", std::move(fields)},
                {"customFields", Json::array({std::move(shirt), std::move(allergies)})},
                {"optIns", std::move(optIns)},
                {"firstAndLast", true},
                {"photoCodeMode", "auto+manual"},
                {"requireEmailOrPhone", true},
                {"allowRequiredOverride", true},
                {"allowMultiple", true},
                {"petTypeOptions", Json::array({"Dog", "Cat", "Rabbit", "Other"})},
                {"cancelButtonText", "Cancel"},
                {"registerButtonText", ""},
                {"earlyArrivalEnabled", true}};
}

Json entitlementsDocument()
{
    // SimEvent answers entitlement requests only while `enabled` is true. The presets and the
    // slider limit describe the choices offered; addEntitlements has its own range of 1 to 1000.
    return Json{{"enabled", true},
                {"addMode", "presets"},
                {"presetValues", Json::array({1, 3, 5})},
                {"sliderMax", 10}};
}

Json addon(qint64 id, const char* name, double price, const char* image)
{
    // setCatalogSelection finds an add-on by `id` and charges `price`, so an id must mean the same
    // article wherever it is listed. `image` is just the file name; the path is put in front here.
    return Json{{"id", id},
                {"name", name},
                {"price", price},
                {"image_url", std::string("/api/catalog/images/") + image}};
}

Json catalogDocument()
{
    // Built once and copied into the lists below, because several add-ons appear in more than one
    // place. The extra print, for example, is suggested with both Classic and Deluxe. Sharing one
    // value keeps the name and price equal in all copies, which matters since a lookup stops at
    // the first copy it finds.
    const Json ornament = addon(101, "Keepsake ornament", 12.00, "ornament.png");
    const Json extraPrint = addon(102, "Extra 5×7 print", 8.50, "extra-print.png");
    const Json mug = addon(103, "Photo mug", 15.00, "photo-mug.png");
    const Json framed = addon(104, "Framed 8×10 print", 24.00, "framed-print.png");
    const Json cards = addon(105, "Holiday cards (10)", 18.00, "holiday-cards.png");
    const Json globe = addon(106, "Snow globe", 22.00, "snow-globe.png");
    // `base_price` is what an order is charged; `compare_at_price` does not enter the total. The
    // lines of `inclusions` are copied as one text into a customer's added packages. Package ids
    // are looked up separately from add-on ids.
    Json packages = Json::array({
        Json{{"id", 1},
             {"name", "Classic"},
             {"description", "One print and two digital photos"},
             {"inclusions", "1 print (5×7)\n2 digital images"},
             {"base_price", 29.00},
             {"compare_at_price", 35.00},
             {"image_url", "/api/catalog/images/classic.png"},
             {"is_featured", false},
             {"featured_label", nullptr},
             {"suggested_addons", Json::array({ornament, extraPrint})}},
        Json{{"id", 2},
             {"name", "Deluxe"},
             {"description", "Prints, every digital photo and an ornament"},
             {"inclusions", "2 prints (5×7)\nAll digital images\n1 keepsake ornament"},
             {"base_price", 49.00},
             {"compare_at_price", nullptr},
             {"image_url", "/api/catalog/images/deluxe.png"},
             {"is_featured", true},
             {"featured_label", "Most popular"},
             {"suggested_addons", Json::array({mug, extraPrint})}},
        Json{{"id", 3},
             {"name", "Gold Sleigh"},
             {"description", "The full experience with a framed portrait"},
             {"inclusions",
              "Framed 8×10 portrait\n4 prints (5×7)\nAll digital images\nVideo greeting"},
             {"base_price", 89.00},
             {"compare_at_price", 99.00},
             {"image_url", "/api/catalog/images/gold-sleigh.png"},
             {"is_featured", false},
             {"featured_label", nullptr},
             {"suggested_addons", Json::array({framed, mug})}},
    });
    // The price inside the nudge text is plain text, not taken from the add-on. A new ornament
    // price has to be changed in both places.
    Json nudges = Json::array({
        Json{{"addon", ornament},
             {"nudge_text", "Add a keepsake ornament with today's photo for $12.00?"}},
        Json{{"addon", cards}, {"nudge_text", ""}},
    });
    return Json{{"enabled", true},
                {"packages", std::move(packages)},
                {"also_like", Json::array({cards, globe})},
                {"nudges", std::move(nudges)},
                {"allow_no_package", true}};
}

Json palette(const char* bg, const char* bgSecondary, const char* text, const char* heading,
             const char* accent, const char* panel)
{
    // All six arguments are plain strings, so two swapped colours still compile. The order is
    // background, secondary background, text, heading, accent, panel.
    return Json{{"bg", bg},           {"bgSecondary", bgSecondary}, {"text", text},
                {"heading", heading}, {"accent", accent},           {"panel", panel}};
}

Json idleCopy(const char* title, const char* subtitle, const char* icon)
{
    return Json{{"title", title}, {"subtitle", subtitle}, {"icon", icon}};
}

Json themesDocument()
{
    // Carries idle texts for four stations and starts in its dark palette, though `alwaysDark` is
    // false and a light palette is present too.
    Json northPole = Json{
        {"id", "north-pole"},
        {"name", "North Pole"},
        // Its background is a night sky: a dark picture goes with the dark palette.
        {"alwaysDark", false},
        {"appearanceMode", "dark"},
        {"light", palette("#FBF7F0", "#F1E9DC", "#2B1D14", "#8E1B24", "#C62833", "#FFFFFF")},
        {"dark", palette("#14110F", "#231D19", "#F4EDE4", "#FFFFFF", "#FF6B6B", "rgb(38, 31, 27)")},
        {"hasBackground", true},
        {"hasLogo", true},
        {"idleCopy",
         {{"host", idleCopy("Welcome to the North Pole", "Check in here", "🎅")},
          {"camera", idleCopy("Smile!", "Santa is ready for you", "📸")},
          {"preview", idleCopy("Your photos", "Choose your favourites here", "🖼️")},
          {"checkout", idleCopy("Checkout", "Pay here", "🎁")}}}};
    // Differs from the first theme on purpose-relevant points for the stations: light mode, no
    // background picture, and an idle text for the camera alone.
    Json candyCane =
        Json{{"id", "candy-cane"},
             {"name", "Candy Cane"},
             {"alwaysDark", false},
             {"appearanceMode", "light"},
             {"light", palette("#FFF8F8", "#FCE8EA", "#3A1F24", "#B0122B", "#D7263D", "#FFFFFF")},
             {"dark", palette("#1A0F12", "#2A181D", "#FBEFF1", "#FFFFFF", "#FF5A6E", "#2A181D")},
             {"hasBackground", false},
             {"hasLogo", true},
             {"idleCopy", {{"camera", idleCopy("Say cheese", "Next family, please", "🍬")}}}};
    return Json::array({std::move(northPole), std::move(candyCane)});
}

Json closureReasons()
{
    // operationsBlocks returns this list as `reasons`, next to the blocks that can still be
    // closed.
    return Json::array({
        Json{{"code", "weather"}, {"label", "Severe weather"}},
        Json{{"code", "santa_unavailable"}, {"label", "Santa is unavailable"}},
        Json{{"code", "power"}, {"label", "Power or equipment failure"}},
        Json{{"code", "other"}, {"label", "Other"}},
    });
}

}  // namespace

Documents defaultDocuments()
{
    // currentThemeId must equal the `id` of a theme built above. The documents are returned by
    // value, so a caller can change its own set without touching the defaults of a later call.
    Documents d;
    d.stations = stationsDocument();
    d.sections = sectionsDocument();
    d.fields = fieldsDocument();
    d.entitlements = entitlementsDocument();
    d.catalog = catalogDocument();
    d.themes = themesDocument();
    d.closureReasons = closureReasons();
    d.currentThemeId = QStringLiteral("north-pole");
    d.eventName = QStringLiteral("Santa's Workshop Photos");
    d.locationName = QStringLiteral("Maple Grove Mall — Center Court");
    return d;
}

}  // namespace vorn::sim
