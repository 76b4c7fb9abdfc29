#include <cctype>

#include "peers.h"

namespace lcutil_bench {

std::int32_t tolowerLoop(const char* first, const char* second) {
    const auto* a = reinterpret_cast<const unsigned char*>(first);
    const auto* b = reinterpret_cast<const unsigned char*>(second);
    int result = 0;
    while ((result = std::tolower(*a) - std::tolower(*b)) == 0 && *a != 0) {
        ++a;
        ++b;
    }
    return result;
}

}  // namespace lcutil_bench
