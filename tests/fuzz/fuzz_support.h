#pragma once

// Shared by the fuzzers: how raw bytes become a decoder's input, and how a broken
// invariant is reported (a trap, which libFuzzer records as a crash).

#include "json/json_readers.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::fuzz {

inline std::string_view text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes as JSON; none when they are not JSON.
inline std::optional<Json> parsed(const uint8_t* data, size_t size)
{
    try {
        return json::parse(text(data, size));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// The record `read` makes of the bytes; none when they are not JSON or the record
// is unreadable. Any other failure escapes, and libFuzzer reports it.
template <class Read>
auto decoded(const uint8_t* data, size_t size, Read read)
    -> std::optional<decltype(read(std::declval<const Json&>()))>
{
    const auto value = parsed(data, size);
    if (!value) {
        return std::nullopt;
    }
    try {
        return read(*value);
    } catch (const JsonError&) {
        return std::nullopt;
    }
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
