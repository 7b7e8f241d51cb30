#include "json/text_pool.h"

#include "json/json_value.h"
#include "json/key_index.h"

#include <utility>

namespace vorn::json {

namespace {

// Texts a list repeats are short; a long one is most likely unique.
constexpr std::size_t kLongestShared = 48;
constexpr std::size_t kFirstSlots = 64;
// Enough for every stage, slot, table, colour and package of an event; a pool
// that fills up has met unique texts, which sharing would not help.
constexpr std::size_t kMostSlots = 4096;

// From the length and the first and last eight bytes: cheap, and enough to tell
// apart the few hundred texts a pool holds.
std::uint64_t hashOf(std::string_view text) noexcept
{
    const std::size_t size = text.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (size >= 8) {
        __builtin_memcpy(&head, text.data(), 8);
        __builtin_memcpy(&tail, text.data() + size - 8, 8);
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            head = (head << 8) | static_cast<unsigned char>(text[i]);
        }
    }
    std::uint64_t h = (head ^ (size * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ tail ^ (h >> 31)) * 0x94D049BB133111EBULL;
    return h ^ (h >> 29);
}

}  // namespace

QString TextPool::text(std::string_view utf8)
{
    if (utf8.size() > kLongestShared) {
        return utf8ToQString(utf8);
    }
    if (used_ * 2 >= slots_.size() && slots_.size() < kMostSlots) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(utf8) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            // A full pool still shares what it holds.
            if (used_ * 2 >= slots_.size()) {
                return utf8ToQString(utf8);
            }
            slot = {utf8, utf8ToQString(utf8), true};
            ++used_;
            return slot.value;
        }
        if (sameKey(slot.key, utf8)) {
            return slot.value;
        }
    }
}

void TextPool::grow()
{
    std::vector<Slot> old = std::exchange(
        slots_, std::vector<Slot>(slots_.empty() ? kFirstSlots : slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (!slot.used) {
            continue;
        }
        std::size_t i = hashOf(slot.key) & mask;
        while (slots_[i].used) {
            i = (i + 1) & mask;
        }
        slots_[i] = std::move(slot);
    }
}

QString sharedText(TextPool* pool, std::string_view utf8)
{
    return pool ? pool->text(utf8) : utf8ToQString(utf8);
}

}  // namespace vorn::json
