/* SPDX-License-Identifier: MIT */
// Comparison functions that lcUtil is measured against. Each lives in a
// translation unit of its own, so every call is a real call.
#ifndef LCUTIL_BENCH_PEERS_H
#define LCUTIL_BENCH_PEERS_H

#include <cstddef>
#include <cstdint>

namespace lcutil_bench {

// The result rule read literally: fold both bytes at every position.
std::int32_t foldEveryByte(const char* first, const char* second);
std::int32_t foldEveryByteN(const char* first, const char* second, std::uint32_t count);

// The bytes compared as stored first, folded only where they differ; no
// table, no unrolling: the loop a user writes when speed matters.
std::int32_t rawCompareThenFold(const char* first, const char* second);
std::int32_t rawCompareThenFoldN(const char* first, const char* second, std::uint32_t count);

// The classic C-library shape: tolower() on both bytes at every position.
std::int32_t tolowerLoop(const char* first, const char* second);

// The floor: a byte-by-byte scan of one string, strlen written as a loop.
std::size_t byteScan(const char* string);

}  // namespace lcutil_bench

#endif
