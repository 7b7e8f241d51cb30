/*
 * Turns a walk-in form's configuration and the guest's entries into three things: the rows to
 * show, a verdict on a submit press and the JSON body of the create request. The functions work
 * only on what they are passed, so a caller hands in the form and a fresh snapshot of the entries.
 * A submit runs validateWalkIn first and builds the body with walkInBody once the verdict is to
 * submit. Blank text counts as missing in both, and walkInRows and validateWalkIn share one rule
 * on whether a name is needed.
 */
#include "screens/walkin/walk_in_model.h"

#include <QObject>
#include <QSet>

namespace vorn {

namespace {

// The first match wins when a key is configured twice. The pointer leads into `form.fields`, so it
// holds only while the form lives and that list is unchanged.
const FormField* firstField(const WalkInForm& form, const QString& key)
{
    for (const FormField& f : form.fields) {
        if (f.field == key) {
            return &f;
        }
    }
    return nullptr;
}

// Text of spaces alone counts as nothing entered: "  " gives none, " Ann " gives "Ann".
std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

// Without a value the key is left out of the body altogether, not sent as null or as an empty
// string.
void put(Json& body, const char* key, const std::optional<QString>& value)
{
    if (value) {
        body[key] = json::toStd(*value);
    }
}

// The pointer to member lets one loop serve names, ages and wishlists. Blank values stay in the
// list here; joinChildren drops them.
QStringList childValues(const QList<ChildEntry>& children, QString ChildEntry::*member)
{
    QStringList values;
    for (const ChildEntry& c : children) {
        values.append(c.*member);
    }
    return values;
}

}  // namespace

QString walkInTitle(WalkInMode mode)
{
    return mode == WalkInMode::capture ? QObject::tr("Register + Capture")
                                       : QObject::tr("Add Walk-In");
}

QString walkInSubmitText(const WalkInForm& form, WalkInMode mode, bool continuesToOptIns)
{
    // Tested before the event's own text, since this press only leads to the next step and
    // registers nobody yet.
    if (continuesToOptIns) {
        return QObject::tr("Continue");
    }
    // An empty configured text counts as no text, so the button is never left blank.
    if (form.registerButtonText && !form.registerButtonText->isEmpty()) {
        return *form.registerButtonText;
    }
    return mode == WalkInMode::capture ? QObject::tr("Register + Start") : QObject::tr("Add");
}

QString walkInCancelText(const WalkInForm& form)
{
    if (form.cancelButtonText && !form.cancelButtonText->isEmpty()) {
        return *form.cancelButtonText;
    }
    return QObject::tr("Cancel");
}

QString overrideStationName(WalkInMode mode)
{
    return mode == WalkInMode::capture ? QStringLiteral("camera") : QStringLiteral("host");
}

const QStringList& ageRangeOptions()
{
    static const QStringList options{QStringLiteral("0-2"),  QStringLiteral("3-5"),
                                     QStringLiteral("6-8"),  QStringLiteral("9-12"),
                                     QStringLiteral("13-17"), QStringLiteral("18+")};
    return options;
}

bool walkInFieldEnabled(const WalkInForm& form, const QString& key)
{
    const FormField* f = firstField(form, key);
    // A key that is not configured counts as switched off.
    return f && f->enabled;
}

bool walkInNameRequired(const WalkInForm& form)
{
    const FormField* name = firstField(form, QStringLiteral("name"));
    // `enabled` plays no part: a name that is required but switched off still counts as required,
    // and walkInRows then switches its row on.
    return !name || name->required;
}

QList<FormField> walkInRows(const WalkInForm& form)
{
    QList<FormField> rows;
    QSet<QString> seen;
    const bool nameRequired = walkInNameRequired(form);
    if (!firstField(form, QStringLiteral("name"))) {
        rows.append(FormField{QStringLiteral("name"), QObject::tr("Name"), true, true, {}, {}});
        seen.insert(QStringLiteral("name"));
    }
    // Each field is taken by copy, because `enabled` may be changed below and the form itself must
    // stay as it was.
    for (FormField f : form.fields) {
        if (seen.contains(f.field)) {
            continue;
        }
        if (f.field == u"name" && nameRequired) {
            f.enabled = true;
        }
        if (!f.enabled) {
            continue;
        }
        // A key is marked as seen only once its row is added. A switched-off field therefore
        // doesn't block a later, enabled one with the same key.
        seen.insert(f.field);
        rows.append(f);
    }
    return rows;
}

QString childHeading(int index)
{
    static const char* const ordinals[] = {"First",   "Second", "Third", "Fourth", "Fifth",
                                           "Sixth",   "Seventh", "Eighth", "Ninth", "Tenth"};
    // The bounds check keeps the array access within 0 to 9. Index 9 gives "Tenth Child", while 10
    // falls through to "Child 11".
    if (index >= 0 && index < int(std::size(ordinals))) {
        return QObject::tr(ordinals[index]) + QObject::tr(" Child");
    }
    return QObject::tr("Child %1").arg(index + 1);
}

std::pair<QString, QString> splitFullName(const QString& fullName)
{
    // Trimmed first, so a leading space can't be taken for the split: " Ann Lee" gives Ann / Lee.
    const QString name = fullName.trimmed();
    const qsizetype space = name.indexOf(u' ');
    // indexOf gives -1 for a single word or an empty name, and the whole text then becomes the
    // first part.
    if (space <= 0) {
        return {name, QString()};
    }
    return {name.left(space), name.mid(space + 1)};
}

std::optional<QString> joinChildren(const QStringList& values)
{
    QStringList kept;
    for (const QString& v : values) {
        // Blank values leave no gap or stray separator: "Ann", " " and "Bo " become "Ann; Bo".
        if (const QString t = v.trimmed(); !t.isEmpty()) {
            kept.append(t);
        }
    }
    if (kept.isEmpty()) {
        return std::nullopt;
    }
    return kept.join(QStringLiteral("; "));
}

// The first entry under the key wins. A key that isn't there reads as empty text, so callers treat
// an input that isn't shown like one left blank.
QString WalkInEntries::text(const QString& key) const
{
    for (const auto& [k, v] : texts) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

QList<std::pair<QString, bool>> initialOptInAnswers(const WalkInForm& form)
{
    QList<std::pair<QString, bool>> answers;
    for (const OptInField& o : form.optIns) {
        // Opt-ins that share a key share one answer, and those without a key get none: keys a, a
        // and none yield a single entry for a.
        const bool known = std::any_of(answers.cbegin(), answers.cend(),
                                       [&](const auto& a) { return o.key && a.first == *o.key; });
        if (o.key && !known) {
            answers.append({*o.key, false});
        }
    }
    return answers;
}

// The checks run in a fixed order (name, photo code, contact details) and the first failure is the
// one reported. In the opt-in step only the consents are checked, as the form had to pass before
// that step was shown.
WalkInVerdict validateWalkIn(const WalkInForm& form, const WalkInEntries& entries,
                             bool inOptInStep)
{
    using Next = WalkInVerdict::Next;
    if (inOptInStep) {
        for (const OptInField& o : form.optIns) {
            if (!o.required) {
                continue;
            }
            // Accepted means that an answer is held under this key and that it is true; a stored
            // false doesn't count.
            const bool accepted =
                o.key && std::any_of(entries.optInAnswers.cbegin(), entries.optInAnswers.cend(),
                                     [&](const auto& a) { return a.first == *o.key && a.second; });
            if (!accepted) {
                return {Next::error, QObject::tr("Please accept all required items marked with *")};
            }
        }
        return {Next::submit};
    }
    if (walkInNameRequired(form)) {
        if (form.firstAndLast) {
            if (entries.text(QStringLiteral("first")).trimmed().isEmpty() ||
                entries.text(QStringLiteral("last")).trimmed().isEmpty()) {
                return {Next::error, QObject::tr("First and last name are required")};
            }
        } else if (entries.text(QStringLiteral("fullname")).trimmed().isEmpty()) {
            return {Next::error, QObject::tr("Name is required")};
        }
    }
    // Only the mode "manual" demands a code. In any other mode a blank one passes.
    if (form.photoCodeMode == u"manual" &&
        entries.text(QStringLiteral("code")).trimmed().isEmpty()) {
        return {Next::error, QObject::tr("Photo code is required")};
    }
    // Either contact detail is enough, and a guest who declined to give them is let through with
    // both blank.
    if (form.requireEmailOrPhone && !entries.dataDeclined &&
        entries.text(QStringLiteral("email")).trimmed().isEmpty() &&
        entries.text(QStringLiteral("phone")).trimmed().isEmpty()) {
        return {Next::error, QObject::tr("Email or phone number is required")};
    }
    // Reached only when the form itself is in order. The second step follows even if none of the
    // opt-ins is required.
    if (!entries.optInAnswers.isEmpty()) {
        return {Next::showOptIns};
    }
    return {Next::submit};
}

std::optional<QString> walkInBodyKey(const QString& inputKey)
{
    // walkInBody doesn't consult this table but writes the same keys itself, so a renamed key has
    // to be changed in both places.
    static const QList<std::pair<QString, QString>> keys{
        {QStringLiteral("email"), QStringLiteral("email")},
        {QStringLiteral("phone"), QStringLiteral("phone")},
        {QStringLiteral("dateOfBirth"), QStringLiteral("date_of_birth")},
        {QStringLiteral("orderText"), QStringLiteral("notes")},
        {QStringLiteral("elfName"), QStringLiteral("elf_name")},
        {QStringLiteral("postalCode"), QStringLiteral("postal_code")},
        {QStringLiteral("streetAddress"), QStringLiteral("street_address")},
        {QStringLiteral("petName"), QStringLiteral("pet_name")},
        {QStringLiteral("petBreed"), QStringLiteral("pet_breed")},
    };
    for (const auto& [input, body] : keys) {
        if (input == inputKey) {
            return body;
        }
    }
    return std::nullopt;
}

Json walkInBody(const WalkInForm& form, const WalkInEntries& entries)
{
    // Blank inputs and inputs not shown both come out as none, which makes put() leave their keys
    // out.
    const auto text = [&](const char* key) { return nonEmpty(entries.text(QLatin1String(key))); };
    Json body = Json::object();
    if (form.firstAndLast) {
        put(body, "first_name", text("first"));
        put(body, "last_name", text("last"));
    } else {
        // "Mary Ann Smith" is sent as first_name "Mary" and last_name "Ann Smith"; a single word
        // sends no last_name.
        const auto [first, last] = splitFullName(entries.text(QStringLiteral("fullname")));
        put(body, "first_name", nonEmpty(first));
        put(body, "last_name", nonEmpty(last));
    }
    // Unlike the keys around them, these two are sent with every request.
    body["group_size"] = entries.groupSize;
    body["source_type"] = 1;
    put(body, "child_name", joinChildren(childValues(entries.children, &ChildEntry::name)));
    put(body, "child_wishlist",
        joinChildren(childValues(entries.children, &ChildEntry::wishlist)));
    put(body, "child_age", joinChildren(childValues(entries.children, &ChildEntry::age)));
    put(body, "elf_name", text("elfName"));
    put(body, "date_of_birth", text("dateOfBirth"));
    put(body, "age_range", entries.ageRange ? nonEmpty(*entries.ageRange) : std::nullopt);
    put(body, "email", text("email"));
    put(body, "phone", text("phone"));
    put(body, "postal_code", text("postalCode"));
    put(body, "street_address", text("streetAddress"));
    put(body, "pet_name", text("petName"));
    put(body, "pet_type", entries.petType ? nonEmpty(*entries.petType) : std::nullopt);
    put(body, "pet_breed", text("petBreed"));
    put(body, "notes", text("orderText"));

    if (const auto code = text("code")) {
        // Upper-cased, so "ab12" and "AB12" are sent as the same code.
        body["code"] = json::toStd(code->toUpper());
    }

    Json custom = Json::object();
    const QString prefix = QStringLiteral("custom:");
    for (const auto& [key, value] : entries.texts) {
        if (key.startsWith(prefix)) {
            if (const auto v = nonEmpty(value)) {
                // The prefix serves only inside the sheet: the input "custom:size" is sent under
                // "size".
                custom[json::toStd(key.mid(prefix.size()))] = json::toStd(*v);
            }
        }
    }
    // Written after the text inputs, so a choice replaces a text value under the same key. An
    // empty value is a cleared choice and is left out.
    for (const auto& [key, value] : entries.customSelections) {
        if (!value.isEmpty()) {
            custom[json::toStd(key)] = json::toStd(value);
        }
    }
    if (!custom.empty()) {
        // Sent as a string that holds JSON, not as a nested object, so the receiver has to parse
        // it a second time.
        body["custom_fields"] = json::dump(custom).toStdString();
    }
    if (entries.dataDeclined) {
        body["data_declined"] = true;
    }
    // Refusals are sent too: every answer goes in, false as well as true.
    if (!entries.optInAnswers.isEmpty()) {
        Json optins = Json::object();
        for (const auto& [key, answer] : entries.optInAnswers) {
            optins[json::toStd(key)] = answer;
        }
        body["optins"] = std::move(optins);
    }
    return body;
}

}  // namespace vorn
