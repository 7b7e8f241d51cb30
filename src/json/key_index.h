#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn::json {

// Equality of two short keys without a call to memcmp: keys are compared once per
// member of every record of a big list, and almost all are under 16 bytes.
inline bool sameKey(std::string_view a, std::string_view b) noexcept
{
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    const auto load8 = [](const char* p) {
        std::uint64_t v = 0;
        __builtin_memcpy(&v, p, 8);
        return v;
    };
    const auto load4 = [](const char* p) {
        std::uint32_t v = 0;
        __builtin_memcpy(&v, p, 4);
        return v;
    };
    if (size >= 8) {
        if (size > 16) {
            return __builtin_memcmp(x, y, size) == 0;
        }
        // Two loads that overlap in the middle cover every size from 8 to 16.
        return load8(x) == load8(y) && load8(x + size - 8) == load8(y + size - 8);
    }
    if (size >= 4) {
        return load4(x) == load4(y) && load4(x + size - 4) == load4(y + size - 4);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (x[i] != y[i]) {
            return false;
        }
    }
    return true;
}

// The place of a key in a fixed list of keys, found with a cheap hash of its
// length and its first and last bytes and a short probe. Looked up once per member
// of every record of a big list, where a general-purpose hash map costs more than
// reading the value.
class KeyIndex {
public:
    // A key listed twice keeps its first place.
    explicit KeyIndex(const std::vector<std::string_view>& keys);

    // The key's place in the list, or -1.
    int find(std::string_view key) const noexcept
    {
        for (std::uint32_t slot = hash(key) & mask_;; slot = (slot + 1) & mask_) {
            const int place = slots_[slot];
            if (place < 0 || sameKey(keys_[static_cast<std::size_t>(place)], key)) {
                return place;
            }
        }
    }

private:
    static std::uint32_t hash(std::string_view key) noexcept;

    std::vector<std::string_view> keys_;
    std::vector<int> slots_;  // a place, or -1 for an empty slot
    std::uint32_t mask_ = 0;
};

inline std::uint32_t KeyIndex::hash(std::string_view key) noexcept
{
    const auto size = static_cast<std::uint32_t>(key.size());
    std::uint32_t h = size * 0x9E3779B1U;
    if (size >= 4) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        __builtin_memcpy(&head, key.data(), 4);
        __builtin_memcpy(&tail, key.data() + size - 4, 4);
        h ^= head * 0x85EBCA77U;
        h ^= (tail ^ (tail >> 13)) * 0xC2B2AE3DU;
    } else {
        for (const char c : key) {
            h = (h ^ static_cast<unsigned char>(c)) * 0x01000193U;
        }
    }
    return h ^ (h >> 16);
}

}  // namespace vorn::json
