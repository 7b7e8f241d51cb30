#include "json/key_index.h"

namespace vorn::json {

KeyIndex::KeyIndex(const std::vector<std::string_view>& keys) : m_keys(keys)
{
    // At most a quarter full, so that a probe rarely goes past its first slot.
    std::size_t size = 8;
    while (size < keys.size() * 4) {
        size *= 2;
    }
    m_slots.assign(size, -1);
    m_mask = static_cast<std::uint32_t>(size - 1);
    for (std::size_t place = 0; place < keys.size(); ++place) {
        if (find(keys[place]) >= 0) {
            continue;
        }
        std::uint32_t slot = hash(keys[place]) & m_mask;
        while (m_slots[slot] >= 0) {
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = static_cast<int>(place);
    }
}

}  // namespace vorn::json
