/*
 * Gives each icon glyph a named constant, so that code refers to it by a name the compiler checks
 * and not by a bare number. The values lie in Unicode's private use area (U+E000 to U+F8FF), where
 * a character has no standard meaning, so they show the intended picture only when drawn in the
 * icon font. As inline constexpr variables they can be included by many sources and still share
 * one definition.
 */
#pragma once

// Material Icons codepoints the app draws with fonts::icon(). The names are the
// icon font's own; look them up in the font's variables list when adding one.
namespace vorn::icons {

// The list is kept in alphabetical order by name, not by value. Each value has to fit one UTF-16
// unit: a codepoint above U+FFFF would need a surrogate pair and could not be held in a char16_t.
inline constexpr char16_t add = u'\ue145';
inline constexpr char16_t addCircle = u'\ue147';
inline constexpr char16_t arrowBack = u'\ue5c4';
inline constexpr char16_t autoAwesome = u'\ue65f';
inline constexpr char16_t badge = u'\uea67';
inline constexpr char16_t business = u'\ue0af';
inline constexpr char16_t cancel = u'\ue5c9';
inline constexpr char16_t chat = u'\ue0b7';
inline constexpr char16_t check = u'\ue5ca';
inline constexpr char16_t checkBox = u'\ue834';
inline constexpr char16_t checkBoxOutlineBlank = u'\ue835';
inline constexpr char16_t checkCircle = u'\ue86c';
inline constexpr char16_t checkCircleOutline = u'\ue92d';
inline constexpr char16_t chevronLeft = u'\ue5cb';
inline constexpr char16_t chevronRight = u'\ue5cc';
inline constexpr char16_t close = u'\ue5cd';
inline constexpr char16_t cloudOff = u'\ue2c1';
inline constexpr char16_t confirmationNumber = u'\ue638';
inline constexpr char16_t creditCard = u'\ue870';
inline constexpr char16_t description = u'\ue873';
inline constexpr char16_t devices = u'\ue1b1';
inline constexpr char16_t emergency = u'\ue1eb';
// The lowest value in the list. As no icon is zero, u'\0' is free to mean "no icon", which is how
// CloudBanner::icon() uses it.
inline constexpr char16_t error = u'\ue000';
inline constexpr char16_t eventBusy = u'\ue615';
inline constexpr char16_t expandMore = u'\ue5cf';
inline constexpr char16_t fullscreen = u'\ue5d0';
inline constexpr char16_t groups = u'\uf233';
inline constexpr char16_t inbox = u'\ue156';
inline constexpr char16_t info = u'\ue88e';
inline constexpr char16_t inventory2 = u'\ue1a1';
inline constexpr char16_t lan = u'\ueb2f';
inline constexpr char16_t listAlt = u'\ue0ee';
inline constexpr char16_t lock = u'\ue897';
inline constexpr char16_t lockOpen = u'\ue898';
inline constexpr char16_t menuBook = u'\uea19';
inline constexpr char16_t palette = u'\ue40a';
inline constexpr char16_t people = u'\ue7fb';
inline constexpr char16_t person = u'\ue7fd';
inline constexpr char16_t personAdd = u'\ue7fe';
inline constexpr char16_t personOutline = u'\ue7ff';
inline constexpr char16_t photo = u'\ue410';
inline constexpr char16_t photoCamera = u'\ue412';
inline constexpr char16_t priorityHigh = u'\ue645';
inline constexpr char16_t refresh = u'\ue5d5';
// The C library has a function of this name too. Write icons::remove in full, since a
// using-directive for the namespace can make the plain name ambiguous.
inline constexpr char16_t remove = u'\ue15b';
inline constexpr char16_t schedule = u'\ue8b5';
inline constexpr char16_t search = u'\ue8b6';
inline constexpr char16_t security = u'\ue32a';
inline constexpr char16_t settings = u'\ue8b8';
inline constexpr char16_t settingsInputAntenna = u'\ue8bf';
inline constexpr char16_t slideshow = u'\ue41b';
inline constexpr char16_t sms = u'\ue625';
inline constexpr char16_t swapHoriz = u'\ue8d4';
inline constexpr char16_t sync = u'\ue627';
inline constexpr char16_t tune = u'\ue429';
inline constexpr char16_t warning = u'\ue002';
inline constexpr char16_t wifi = u'\ue63e';
inline constexpr char16_t wifiNoInternet = u'\uf064';
inline constexpr char16_t wifiOff = u'\ue648';
inline constexpr char16_t wifiTethering = u'\ue1e2';

}  // namespace vorn::icons
