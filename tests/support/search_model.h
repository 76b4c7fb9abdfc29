/* SPDX-License-Identifier: MIT */
// The search functions of lcUtil.hpp stated plainly, as the oracle of the
// tests and the fuzzer: fold both views, then ask std::string_view.
#ifndef LCUTIL_TESTS_SEARCH_MODEL_H
#define LCUTIL_TESTS_SEARCH_MODEL_H

#include <cstddef>
#include <string>
#include <string_view>

#include "reference_model.h"

namespace lcutil_test {

inline std::string modelFoldAll(std::string_view text) {
    std::string folded(text);
    for (char& byte : folded) {
        byte = static_cast<char>(modelFold(static_cast<unsigned char>(byte)));
    }
    return folded;
}

inline std::size_t modelFind(std::string_view text, std::string_view needle, std::size_t from = 0) {
    return std::string_view(modelFoldAll(text)).find(modelFoldAll(needle), from);
}

inline bool modelStartsWith(std::string_view text, std::string_view prefix) {
    return modelFoldAll(text).compare(0, prefix.size(), modelFoldAll(prefix)) == 0;
}

inline bool modelEndsWith(std::string_view text, std::string_view suffix) {
    return suffix.size() <= text.size() &&
           modelFoldAll(text).compare(text.size() - suffix.size(), suffix.size(), modelFoldAll(suffix)) == 0;
}

}  // namespace lcutil_test

#endif
