// SPDX-License-Identifier: MIT
#include <cctype>

#include "peers.h"

namespace lcutil_bench {

// Subtracts lower-cased bytes until they differ or the first string ends. The casts keep bytes
// above 0x7F within the range tolower accepts.
std::int32_t tolowerLoop(const char* first, const char* second) {
    int result = 0;
    while ((result = std::tolower(static_cast<unsigned char>(*first)) -
                     std::tolower(static_cast<unsigned char>(*second))) == 0 &&
           *first != '\0') {
        ++first;
        ++second;
    }
    return result;
}

}  // namespace lcutil_bench
