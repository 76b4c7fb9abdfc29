// SPDX-License-Identifier: MIT
// What the comparison benchmarks measure: a named function of either form,
// always called through a pointer, so that every candidate pays the same
// call.
#ifndef LCUTIL_BENCH_CANDIDATES_H
#define LCUTIL_BENCH_CANDIDATES_H

#include <strings.h>

#include <cstdint>

namespace lcutil_bench {

using WholeFunction = std::int32_t (*)(const char*, const char*);
using BoundedFunction = std::int32_t (*)(const char*, const char*, std::uint32_t);

struct WholeCandidate {
    const char* name;
    WholeFunction function;
};

struct BoundedCandidate {
    const char* name;
    BoundedFunction function;
};

// strncasecmp with the bounded form's signature (its count is a size_t).
inline std::int32_t libcStrncasecmp(const char* first, const char* second, std::uint32_t count) {
    return strncasecmp(first, second, count);
}

}  // namespace lcutil_bench

#endif
