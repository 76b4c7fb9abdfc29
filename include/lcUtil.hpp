// lcUtil for C++17: lcUtil's order on length-counted std::string_view.
//
// Everything here is inline over the two C entry points of lcUtil.h, so it
// adds nothing to the library's exports.
#ifndef LCUTIL_HPP
#define LCUTIL_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lcUtil.h"

namespace lcutil {

// Whole zero-terminated strings: exactly _VokCompareISOLatin1, with no
// length pass first.
inline int compare(const char* first, const char* second) noexcept {
    return _VokCompareISOLatin1(first, second);
}

// Views are length-counted: no byte outside [data, data + size) is read, and
// a zero byte inside a view is an ordinary byte of value 0. The sign orders
// the views as sequences of folded bytes, a proper prefix first. Where
// neither view holds a zero byte the value is exactly what
// _VokCompareISOLatin1 returns for the same strings.
inline int compare(std::string_view first, std::string_view second) noexcept {
    const std::size_t common = first.size() < second.size() ? first.size() : second.size();
    std::size_t position = 0;
    while (position < common) {
        // The bounded form stops at a zero byte in either view, so walk in
        // chunks it can count (below 2^32) and step over zero bytes that
        // both views hold at the same position.
        const std::size_t left = common - position;
        const auto chunk = static_cast<std::uint32_t>(left < UINT32_MAX ? left : UINT32_MAX);
        const char* const a = first.data() + position;
        const char* const b = second.data() + position;
        const std::int32_t result = _VokNCompareISOLatin1(a, b, chunk);
        if (result != 0) {
            return result;
        }
        const void* const zero = std::memchr(a, 0, chunk);
        if (zero == nullptr) {
            position += chunk;  // the whole chunk matched
        } else {
            position += static_cast<std::size_t>(static_cast<const char*>(zero) - a) + 1U;
        }
    }
    // One view is a prefix of the other. The longer view's next byte enters
    // the result as stored, as at a terminator; a zero byte there still
    // orders the prefix first.
    if (first.size() == second.size()) {
        return 0;
    }
    if (first.size() < second.size()) {
        const int next = static_cast<unsigned char>(second[common]);
        return next != 0 ? -next : -1;
    }
    const int next = static_cast<unsigned char>(first[common]);
    return next != 0 ? next : 1;
}

}  // namespace lcutil

#endif  // LCUTIL_HPP
