// SPDX-License-Identifier: MIT
#include "peers.h"

namespace lcutil_bench {

// Walks to the terminator and returns the distance, which leaves the terminator uncounted.
std::size_t byteScan(const char* string) {
    const char* end = string;
    while (*end != '\0') {
        ++end;
    }
    return static_cast<std::size_t>(end - string);
}

}  // namespace lcutil_bench
