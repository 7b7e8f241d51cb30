#pragma once

#include "json/json_readers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

// One field of the walk-in form, standard or defined by the event.
struct FormField {
    QString field;  // the field key; "" when absent
    QString label;
    bool enabled = false;
    bool required = false;
    // Custom fields only: "select" makes a choice field, anything else a text field.
    QString type;
    QStringList options;  // each choice by its text form

    // The label with " *" for a required field.
    QString displayLabel() const;

    bool operator==(const FormField&) const = default;
};

// One consent the walk-in form asks in its second step.
struct OptInField {
    std::optional<QString> key;  // none when the Core sent no text key
    std::optional<QString> label;
    bool required = false;

    bool operator==(const OptInField&) const = default;
};

// How the walk-in form is built: which fields in which order, how photo codes are
// obtained, the button texts.
struct WalkInForm {
    QList<FormField> fields;
    QList<FormField> customFields;
    QList<OptInField> optIns;
    bool firstAndLast = true;
    QString photoCodeMode = QStringLiteral("auto");  // "auto", "manual" or "auto+manual"
    bool requireEmailOrPhone = false;
    bool allowRequiredOverride = false;
    bool allowMultiple = false;
    QStringList petTypeOptions;
    std::optional<QString> cancelButtonText;
    std::optional<QString> registerButtonText;

    // Throws JsonError when a key holds a value of the wrong type.
    static WalkInForm fromJson(const Json& document);

    bool operator==(const WalkInForm&) const = default;
};

// The Core's fields document: the walk-in form and the schedule's early arrivals.
struct FieldConfig {
    bool earlyArrivalEnabled = false;
    // All defaults when the document's form keys cannot be read: the form then
    // falls back to its own defaults, as it does when the document cannot be had.
    WalkInForm walkIn;

    // Throws JsonError only for a document that is not an object or whose
    // "earlyArrivalEnabled" is not a bool.
    static FieldConfig fromJson(const Json& document);

    bool operator==(const FieldConfig&) const = default;
};

}  // namespace vorn
