/*
 * Turns the Core's fields document into the walk-in form and the early-arrival switch.
 * FieldConfig::fromJson is the tolerant entry: it reads the switch itself, then hands the same
 * document to WalkInForm::fromJson, which is strict about types and throws. A failure there costs
 * the whole form its values but leaves the switch intact.
 */
#include "models/field_config.h"

namespace vorn {

using namespace json;

namespace {

// Text is taken without JSON quotes and other values as their JSON: "Dog" gives Dog, 3 gives 3 and
// true gives true.
QString textForm(const Json& value)
{
    if (value.is_string()) {
        return toQString(value.get_ref<const std::string&>());
    }
    return QString::fromUtf8(dump(value));
}

QStringList textForms(const Json& object, std::string_view key)
{
    QStringList texts;
    // An absent or null list is simply empty; only a given value of another type is an error.
    const Json* list = given(object, key);
    if (!list) {
        return texts;
    }
    if (!list->is_array()) {
        wrongType(key, "a list");
    }
    for (const Json& element : *list) {
        texts.append(textForm(element));
    }
    return texts;
}

FormField formField(const Json& object)
{
    FormField f;
    f.field = textOr(object, "field", {});
    f.label = textOr(object, "label", {});
    f.enabled = boolOr(object, "enabled", false);
    f.required = boolOr(object, "required", false);
    f.type = textOr(object, "type", {});
    f.options = textForms(object, "options");
    return f;
}

// Unlike formField, this tolerates wrong types: a key or label that is not text becomes none, and
// "required" counts only as the literal true.
OptInField optInField(const Json& object)
{
    OptInField o;
    o.key = textIfText(given(object, "key"));
    o.label = textIfText(given(object, "label"));
    const Json* required = given(object, "required");
    o.required = required && required->is_boolean() && required->get<bool>();
    return o;
}

}  // namespace

QString FormField::displayLabel() const
{
    return required ? label + QStringLiteral(" *") : label;
}

WalkInForm WalkInForm::fromJson(const Json& document)
{
    requireObject(document, "fields document");
    WalkInForm w;
    w.fields = listOf<FormField>(document, "fields", &formField);
    w.customFields = listOf<FormField>(document, "customFields", &formField);
    w.optIns = listOf<OptInField>(document, "optIns", &optInField);
    // These two fall back to the struct's defaults, true and "auto", so a document without the
    // keys behaves like a default form.
    w.firstAndLast = boolOr(document, "firstAndLast", w.firstAndLast);
    w.photoCodeMode = textOr(document, "photoCodeMode", w.photoCodeMode);
    w.requireEmailOrPhone = boolOr(document, "requireEmailOrPhone", false);
    w.allowRequiredOverride = boolOr(document, "allowRequiredOverride", false);
    w.allowMultiple = boolOr(document, "allowMultiple", false);
    w.petTypeOptions = textForms(document, "petTypeOptions");
    w.cancelButtonText = optText(document, "cancelButtonText");
    w.registerButtonText = optText(document, "registerButtonText");
    return w;
}

FieldConfig FieldConfig::fromJson(const Json& document)
{
    requireObject(document, "fields document");
    FieldConfig c;
    // Read outside the try on purpose of the contract: a wrong type here must reach the caller.
    c.earlyArrivalEnabled = boolOr(document, "earlyArrivalEnabled", false);
    try {
        // The assignment happens only once the form is read completely, so a throw leaves walkIn
        // at its defaults and never half filled.
        c.walkIn = WalkInForm::fromJson(document);
    } catch (const JsonError&) {
        // The form's own defaults stand in, as for a document that cannot be had.
    }
    return c;
}

}  // namespace vorn
