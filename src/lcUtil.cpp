// The two comparisons walk both strings in one forward pass, one byte of each
// per position, and stop at the deciding position. Nothing here calls out,
// keeps state or consults a table: folding is a range test on the byte value.

#include "lcUtil.h"

#include <cstddef>
#include <cstdint>

namespace {

using Byte = unsigned char;

constexpr unsigned kCaseBit = 0x20U;
constexpr unsigned kLowerA = 0x61U;
constexpr unsigned kLetterCount = 26U;

// Reads the byte at `at` as a value 0..255, whatever the signedness of char.
inline unsigned byteAt(const char* at) noexcept {
    return static_cast<Byte>(*at);
}

// 'a'..'z' -> 'A'..'Z'; every other byte maps to itself.
constexpr unsigned fold(unsigned byte) noexcept {
    return byte - kLowerA < kLetterCount ? byte - kCaseBit : byte;
}

// True when two bytes that differ fold to the same letter. For x != y this
// holds exactly when they differ only in the case bit and x with that bit set
// is a lower-case letter; neither can then be the terminator.
constexpr bool sameLetter(unsigned x, unsigned y) noexcept {
    return (x ^ y) == kCaseBit && (x | kCaseBit) - kLowerA < kLetterCount;
}

// Result at a position whose bytes differ and do not fold together.
constexpr std::int32_t decide(unsigned a, unsigned b) noexcept {
    if (a == 0U) {
        return -static_cast<std::int32_t>(b);
    }
    if (b == 0U) {
        return static_cast<std::int32_t>(a);
    }
    return static_cast<std::int32_t>(fold(a)) - static_cast<std::int32_t>(fold(b));
}

}  // namespace

extern "C" std::int32_t _VokCompareISOLatin1(const char* first, const char* second) noexcept {
    for (std::size_t i = 0;; ++i) {
        const unsigned a = byteAt(first + i);
        const unsigned b = byteAt(second + i);
        if (a == b) {
            // Equal bytes: both terminators end a match, anything else goes on.
            if (a == 0U) {
                return 0;
            }
        } else if (!sameLetter(a, b)) {
            return decide(a, b);
        }
    }
}

extern "C" std::int32_t _VokNCompareISOLatin1(const char* first, const char* second, std::uint32_t count) noexcept {
    for (std::size_t i = 0; count != 0U; ++i, --count) {
        const unsigned a = byteAt(first + i);
        const unsigned b = byteAt(second + i);
        if (a == b) {
            if (a == 0U) {
                return 0;
            }
        } else if (!sameLetter(a, b)) {
            return decide(a, b);
        }
    }
    return 0;
}
