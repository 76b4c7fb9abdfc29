/* SPDX-License-Identifier: MIT */
// Case-insensitive searches that lcUtil's find is measured against, each in
// a translation unit of its own, so that every call is a real call.
#ifndef LCUTIL_BENCH_SEARCH_PEERS_H
#define LCUTIL_BENCH_SEARCH_PEERS_H

#include <cstddef>
#include <string_view>

namespace lcutil_bench {

// The loop a user writes: at every position, fold both bytes until the
// needle ends or a pair differs. The first position or npos.
std::size_t foldBothFind(std::string_view text, std::string_view needle);

// Lower-cases a copy of both views (A-Z only), then std::string_view::find.
std::size_t lowerCopyFind(std::string_view text, std::string_view needle);

}  // namespace lcutil_bench

#endif
