// SPDX-License-Identifier: MIT
// Every string of length 0..maxLength over an alphabet, shortest first: the
// exhaustive inputs of the order tests.
#ifndef LCUTIL_TESTS_ALL_STRINGS_H
#define LCUTIL_TESTS_ALL_STRINGS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lcutil_test {

inline std::vector<std::string> allStrings(std::string_view alphabet, std::size_t maxLength) {
    std::vector<std::string> result{""};
    for (std::size_t begin = 0, length = 0; length < maxLength; ++length) {
        const std::size_t end = result.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet) {
                result.push_back(result[i] + c);
            }
        }
        begin = end;
    }
    return result;
}

}  // namespace lcutil_test

#endif
