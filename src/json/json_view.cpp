#include "json/json_view.h"

#include "json/text_pool.h"

#include <algorithm>
#include <unordered_map>

namespace vorn::json {

namespace {

// Objects this small are checked pair by pair; larger ones through a hash.
constexpr std::size_t kPairwiseLimit = 16;

// A thread keeps its parser (and the parser its buffers, about three times the
// text) for texts up to this size, so that a poll every few seconds allocates
// nothing; a larger text, such as a whole season's registrations, gets a parser of
// its own that is freed after it.
constexpr std::size_t kKeptParserLimit = std::size_t(16) << 20;
// A kept parser grown for a text four times as large as the one at hand is let
// go, so that one big answer does not hold its memory for good.
constexpr std::size_t kShrinkFactor = 4;
constexpr std::size_t kShrinkAbove = std::size_t(1) << 20;

}  // namespace

bool hasRepeatedKey(const JsonView& object)
{
    const std::size_t count = sizeOf(object);
    if (count < 2) {
        return false;
    }
    if (count <= kPairwiseLimit) {
        std::string_view keys[kPairwiseLimit];
        std::size_t seen = 0;
        bool repeated = false;
        forEachRawMember(object, [&](std::string_view key, const JsonView&) {
            repeated = repeated || std::find(keys, keys + seen, key) != keys + seen;
            keys[seen++] = key;
        });
        return repeated;
    }
    std::vector<std::string_view> keys;
    keys.reserve(count);
    forEachRawMember(object, [&](std::string_view key, const JsonView&) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

std::vector<std::pair<std::string_view, JsonView>> uniqueMembers(const JsonView& object)
{
    std::vector<std::pair<std::string_view, JsonView>> members;
    std::unordered_map<std::string_view, std::size_t> place;
    forEachRawMember(object, [&](std::string_view key, const JsonView& value) {
        const auto [it, added] = place.try_emplace(key, members.size());
        if (added) {
            members.emplace_back(key, value);
        } else {
            members[it->second].second = value;
        }
    });
    return members;
}

bool withFastParse(const QByteArray& text, const std::function<void(const JsonView& root)>& use)
{
    thread_local simdjson::dom::parser keptParser;
    thread_local bool keptParserInUse = false;

    const auto size = static_cast<std::size_t>(text.size());
    // A nested parse on the same thread must not overwrite the views of the
    // outer one.
    const bool useKept = size <= kKeptParserLimit && !keptParserInUse;
    if (useKept && keptParser.capacity() > kShrinkAbove &&
        keptParser.capacity() > kShrinkFactor * size) {
        keptParser = simdjson::dom::parser();
    }
    std::optional<simdjson::dom::parser> ownParser;
    simdjson::dom::parser& parser = useKept ? keptParser : ownParser.emplace();

    // The parser reads up to a padding's length past the end; a text without that
    // much spare room is copied into the parser's own padded buffer.
    const bool padded = text.capacity() - text.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    const auto result = parser.parse(text.constData(), size, !padded);
    if (result.error() != simdjson::SUCCESS) {
        return false;
    }
    struct Release {
        bool* flag;
        ~Release()
        {
            if (flag) {
                *flag = false;
            }
        }
    } release{useKept ? &keptParserInUse : nullptr};
    if (useKept) {
        keptParserInUse = true;
    }
    TextPool pool;
    use(JsonView(result.value_unsafe(), &pool));
    return true;
}

}  // namespace vorn::json
