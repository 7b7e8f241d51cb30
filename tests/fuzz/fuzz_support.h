#pragma once

// Shared by the fuzzers: how raw bytes become a decoder's input, and how a broken
// invariant is reported (a trap, which libFuzzer records as a crash).

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn::fuzz {

inline std::string_view text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// "409\n{...}": an HTTP status on the first line, then the body. Without a
// leading status line the whole input is the body of `fallbackStatus`.
struct Response {
    int status;
    QByteArray body;
};

inline Response response(const uint8_t* data, size_t size, int fallbackStatus)
{
    const std::string_view all = text(data, size);
    const size_t newline = all.find('\n');
    if (newline == std::string_view::npos || newline == 0 || newline > 3) {
        return {fallbackStatus, QByteArray(all.data(), static_cast<qsizetype>(all.size()))};
    }
    int status = 0;
    for (char c : all.substr(0, newline)) {
        if (c < '0' || c > '9') {
            return {fallbackStatus, QByteArray(all.data(), static_cast<qsizetype>(all.size()))};
        }
        status = status * 10 + (c - '0');
    }
    const std::string_view body = all.substr(newline + 1);
    return {status, QByteArray(body.data(), static_cast<qsizetype>(body.size()))};
}

inline void require(bool invariant)
{
    if (!invariant) {
        __builtin_trap();
    }
}

}  // namespace vorn::fuzz
