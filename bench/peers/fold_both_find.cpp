// SPDX-License-Identifier: MIT
#include "search_peers.h"

namespace lcutil_bench {

namespace {
// Searches by trying each start position in turn, folding a-z to upper case on both sides until a
// pair differs or the needle is used up.
constexpr unsigned fold(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 'a' && value <= 'z' ? value - 0x20U : value;
}
}  // namespace

std::size_t foldBothFind(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) {
        return std::string_view::npos;
    }
    for (std::size_t position = 0; position + needle.size() <= text.size(); ++position) {
        std::size_t matched = 0;
        while (matched < needle.size() && fold(text[position + matched]) == fold(needle[matched])) {
            ++matched;
        }
        // An empty needle matches at once, so the result is 0 even for empty text.
        if (matched == needle.size()) {
            return position;
        }
    }
    return std::string_view::npos;
}

}  // namespace lcutil_bench
