// SPDX-License-Identifier: MIT
#include <string>

#include "search_peers.h"

namespace lcutil_bench {

namespace {
// Searches lower-cased copies of both views. Lowering keeps each byte in its place, so a position
// in the copy is also one in the text.
std::string lowerCopy(std::string_view bytes) {
    std::string lower(bytes);
    for (char& byte : lower) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte + ('a' - 'A'));
        }
    }
    return lower;
}
}  // namespace

std::size_t lowerCopyFind(std::string_view text, std::string_view needle) {
    // Both temporary copies live until the full expression ends.
    return std::string_view(lowerCopy(text)).find(lowerCopy(needle));
}

}  // namespace lcutil_bench
