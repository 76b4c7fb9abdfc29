// SPDX-License-Identifier: MIT
#include "peers.h"

namespace lcutil_bench {

namespace {
// Compares strings by their stored bytes and calls differing only where those are unequal, so
// matching bytes cost no folding. A pair that differs only in case yields 0 there and the loop
// moves on.
constexpr std::int32_t fold(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte;
}

// The result at a position whose raw bytes differ, or 0 when they fold together.
constexpr std::int32_t differing(unsigned char a, unsigned char b) {
    // Callers pass unequal bytes, so at most one is zero and a string that ends first gives a
    // nonzero result: "a" against "ab" is -98.
    if (a == 0) {
        return -std::int32_t{b};
    }
    if (b == 0) {
        return a;
    }
    return fold(a) - fold(b);
}
}  // namespace

std::int32_t rawCompareThenFold(const char* first, const char* second) {
    for (;; ++first, ++second) {
        const auto a = static_cast<unsigned char>(*first);
        const auto b = static_cast<unsigned char>(*second);
        if (a == b) {
            // Equal bytes need one zero test, as both strings end here together.
            if (a == 0) {
                return 0;
            }
            continue;
        }
        const std::int32_t result = differing(a, b);
        if (result != 0) {
            return result;
        }
    }
}

std::int32_t rawCompareThenFoldN(const char* first, const char* second, std::uint32_t count) {
    // The continue below still runs this step, so equal bytes use up count too.
    for (; count != 0; --count, ++first, ++second) {
        const auto a = static_cast<unsigned char>(*first);
        const auto b = static_cast<unsigned char>(*second);
        if (a == b) {
            if (a == 0) {
                return 0;
            }
            continue;
        }
        const std::int32_t result = differing(a, b);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

}  // namespace lcutil_bench
