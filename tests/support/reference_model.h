/* SPDX-License-Identifier: MIT */
// An independent statement of lcUtil's result rule, used as the oracle in the
// tests. It is written for clarity, not speed.
#ifndef LCUTIL_TESTS_REFERENCE_MODEL_H
#define LCUTIL_TESTS_REFERENCE_MODEL_H

#include <cstdint>

namespace lcutil_test {

constexpr std::int32_t modelFold(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

// Compares at most `count` positions; count = UINT64_MAX stands for the
// whole-string form.
inline std::int32_t modelCompare(const char* first, const char* second, std::uint64_t count = UINT64_MAX) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto a = static_cast<unsigned char>(first[i]);
        const auto b = static_cast<unsigned char>(second[i]);
        if (a == 0) {
            return -std::int32_t{b};
        }
        if (b == 0) {
            return std::int32_t{a};
        }
        if (modelFold(a) != modelFold(b)) {
            return modelFold(a) - modelFold(b);
        }
    }
    return 0;
}

}  // namespace lcutil_test

#endif
