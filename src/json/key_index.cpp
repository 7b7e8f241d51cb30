#include "json/key_index.h"

namespace vorn::json {

KeyIndex::KeyIndex(const std::vector<std::string_view>& keys) : keys_(keys)
{
    // At most a quarter full, so that a probe rarely goes past its first slot.
    std::size_t size = 8;
    while (size < keys.size() * 4) {
        size *= 2;
    }
    slots_.assign(size, -1);
    mask_ = static_cast<std::uint32_t>(size - 1);
    for (std::size_t place = 0; place < keys.size(); ++place) {
        if (find(keys[place]) >= 0) {
            continue;
        }
        std::uint32_t slot = hash(keys[place]) & mask_;
        while (slots_[slot] >= 0) {
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = static_cast<int>(place);
    }
}

}  // namespace vorn::json
