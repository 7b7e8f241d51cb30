#pragma once

// Decoding a big JSON list of objects (the registrations and queue answers) from
// the bytes into records. `read(T& record, const V& object)` fills a
// default-made record from one object; it is a template over the value type (a
// generic lambda), so that both parsers run the same field rules.

#include "json/json_view.h"
#include "json/object_list_reader.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <string_view>

namespace vorn::json {

// The fast parser alone: the records, or none when it refuses the text. Anything
// but a list, an element that is not an object, or an unreadable element is a
// JsonError.
template <class T, class Read>
std::optional<QList<T>> fastObjectList(const QByteArray& text, Read&& read)
{
    std::optional<QList<T>> out;
    withFastParse(text, [&](const JsonView& root) {
        if (kindOf(root) != Kind::list) {
            notAList();
        }
        QList<T>& list = out.emplace();
        list.reserve(static_cast<qsizetype>(sizeOf(root)));
        forEachElement(root, [&](const JsonView& element) {
            if (kindOf(element) != Kind::object) {
                notAnObjectInList();
            }
            read(list.emplaceBack(), element);
        });
    });
    return out;
}

// nlohmann, one element at a time (see object_list_reader.h).
template <class T, class Read>
QList<T> streamedObjectList(const QByteArray& text, Read&& read)
{
    QList<T> out;
    forEachObjectInList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                        [&](const Json& element) { read(out.emplaceBack(), element); });
    return out;
}

// The fast parser, and nlohmann for a text it refuses: the same records, or the
// same JsonError, as nlohmann alone would give.
template <class T, class Read>
QList<T> decodeObjectList(const QByteArray& text, Read&& read)
{
    if (auto fast = fastObjectList<T>(text, read)) {
        return std::move(*fast);
    }
    return streamedObjectList<T>(text, read);
}

}  // namespace vorn::json
