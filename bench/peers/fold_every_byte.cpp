// SPDX-License-Identifier: MIT
#include "peers.h"

namespace lcutil_bench {

namespace {
// Compares strings by folding a-z to upper case at each position and returning the first nonzero
// difference. Both forms test for a terminator before folding; the counted one also stops after
// count positions.
constexpr std::int32_t fold(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte;
}
}  // namespace

std::int32_t foldEveryByte(const char* first, const char* second) {
    for (;; ++first, ++second) {
        const auto a = static_cast<unsigned char>(*first);
        const auto b = static_cast<unsigned char>(*second);
        if (a == 0) {
            // The other byte is returned unfolded: "" against "a" gives -97, and two strings
            // ending together give 0.
            return -std::int32_t{b};
        }
        if (b == 0) {
            return a;
        }
        // Folding upwards puts '_' after the letters: '_' against 'z' is 95 - 90 = 5.
        const std::int32_t difference = fold(a) - fold(b);
        if (difference != 0) {
            return difference;
        }
    }
}

std::int32_t foldEveryByteN(const char* first, const char* second, std::uint32_t count) {
    for (; count != 0; --count, ++first, ++second) {
        const auto a = static_cast<unsigned char>(*first);
        const auto b = static_cast<unsigned char>(*second);
        if (a == 0) {
            return -std::int32_t{b};
        }
        if (b == 0) {
            return a;
        }
        const std::int32_t difference = fold(a) - fold(b);
        if (difference != 0) {
            return difference;
        }
    }
    // Also reached for a count of 0, with neither string read.
    return 0;
}

}  // namespace lcutil_bench
