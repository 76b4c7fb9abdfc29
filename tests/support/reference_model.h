/* SPDX-License-Identifier: MIT */
// An independent statement of lcUtil's result rule, used as the oracle in the
// tests. It is written for clarity, not speed.
#ifndef LCUTIL_TESTS_REFERENCE_MODEL_H
#define LCUTIL_TESTS_REFERENCE_MODEL_H

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The order of views: sequences of folded bytes, a proper prefix first; -1,
// 0 or 1.
inline int modelViewOrder(std::string_view first, std::string_view second) {
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        const std::int32_t a = modelFold(static_cast<unsigned char>(first[i]));
        const std::int32_t b = modelFold(static_cast<unsigned char>(second[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return first.size() == second.size() ? 0 : (first.size() < second.size() ? -1 : 1);
}

constexpr int sign(int value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

}  // namespace lcutil_test

#endif
