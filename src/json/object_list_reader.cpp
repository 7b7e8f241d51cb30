/*
 * Turns parser events into one JSON object at a time and passes each to a callback. The handler
 * counts nesting depth: the outer list only moves the count, while events inside an element go to
 * a builder made for that element. For [{"a":[1]}] the depth runs 1, 2, 3, 2, 1, 0, and the
 * callback runs on the return to 1. Wrong shapes and syntax errors leave as exceptions, which also
 * end the parse.
 */
#include "json/object_list_reader.h"

#include <optional>
#include <string>

namespace vorn::json {

namespace {

// Builds each element with the library's own document builder, so that an
// element reads exactly as it would inside a whole parsed document.
class ObjectListSax {
public:
    using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit ObjectListSax(const std::function<void(const Json&)>& visit) : visit_(visit) {}

    bool null()
    {
        return scalar([](DomBuilder& b) { return b.null(); });
    }
    bool boolean(bool v)
    {
        return scalar([v](DomBuilder& b) { return b.boolean(v); });
    }
    bool number_integer(Json::number_integer_t v)
    {
        return scalar([v](DomBuilder& b) { return b.number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v)
    {
        return scalar([v](DomBuilder& b) { return b.number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const Json::string_t& text)
    {
        return scalar([&](DomBuilder& b) { return b.number_float(v, text); });
    }
    bool string(Json::string_t& v)
    {
        return scalar([&](DomBuilder& b) { return b.string(v); });
    }
    bool binary(Json::binary_t& v)
    {
        return scalar([&](DomBuilder& b) { return b.binary(v); });
    }
    // A key can only come inside an object, so the builder already exists here.
    bool key(Json::string_t& k) { return builder_->key(k); }

    bool start_object(std::size_t size)
    {
        if (depth_ == 0) {
            notAList();
        }
        if (depth_ == 1) {
            // The builder writes into element_ by reference, so each element starts from a fresh
            // null. A visitor must copy what it keeps, since the next element overwrites this
            // value.
            element_ = Json();
            builder_.emplace(element_);
        }
        ++depth_;
        return builder_->start_object(size);
    }

    bool end_object()
    {
        builder_->end_object();
        if (--depth_ == 1) {
            builder_.reset();
            visit_(element_);
        }
        return true;
    }

    bool start_array(std::size_t size)
    {
        if (depth_ == 1) {
            notAnObjectInList();
        }
        ++depth_;
        // The outer list has no builder, so the depth test must come first; the same holds in
        // end_array.
        return depth_ == 1 || builder_->start_array(size);
    }

    bool end_array()
    {
        --depth_;
        return depth_ == 0 || builder_->end_array();
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::json::exception& error)
    {
        throw JsonError(error.what());
    }

private:
    template <class Event>
    bool scalar(Event event)
    {
        if (depth_ == 0) {
            notAList();
        }
        if (depth_ == 1) {
            notAnObjectInList();
        }
        // Past both checks the depth is at least 2, so builder_ is set.
        return event(*builder_);
    }

    const std::function<void(const Json&)>& visit_;
    int depth_ = 0;  // 1 inside the list, 2 and more inside an element
    Json element_;
    std::optional<DomBuilder> builder_;
};

}  // namespace

void notAList()
{
    throw JsonError("the text is not a JSON list");
}

void notAnObjectInList()
{
    throw JsonError("an element of the list is not a JSON object");
}

void forEachObjectInList(std::string_view text, const std::function<void(const Json&)>& visit)
{
    ObjectListSax sax(visit);
    // The result can be ignored because parse_error throws instead of returning false. An empty
    // list simply makes no visits.
    Json::sax_parse(text.begin(), text.end(), &sax);
}

}  // namespace vorn::json
