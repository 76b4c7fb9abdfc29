// SPDX-License-Identifier: MIT
// The header names the benchmarks look up: one table for the workload and
// the hash benchmarks, so both measure the same keys.
#ifndef LCUTIL_BENCH_HEADER_NAMES_H
#define LCUTIL_BENCH_HEADER_NAMES_H

#include <iterator>

namespace lcutil_bench {

// 48 header names in the registry's canonical spelling, in the order a
// server's table lists them.
inline constexpr const char* kHeaderNames[] = {
    "Accept",
    "Accept-Charset",
    "Accept-Encoding",
    "Accept-Language",
    "Accept-Ranges",
    "Access-Control-Allow-Origin",
    "Age",
    "Allow",
    "Authorization",
    "Cache-Control",
    "Connection",
    "Content-Disposition",
    "Content-Encoding",
    "Content-Language",
    "Content-Length",
    "Content-Location",
    "Content-Range",
    "Content-Security-Policy",
    "Content-Type",
    "Cookie",
    "Date",
    "ETag",
    "Expect",
    "Expires",
    "Forwarded",
    "From",
    "Host",
    "If-Match",
    "If-Modified-Since",
    "If-None-Match",
    "If-Range",
    "If-Unmodified-Since",
    "Last-Modified",
    "Link",
    "Location",
    "Max-Forwards",
    "Origin",
    "Pragma",
    "Proxy-Authorization",
    "Range",
    "Referer",
    "Retry-After",
    "Server",
    "Set-Cookie",
    "TE",
    "Transfer-Encoding",
    "User-Agent",
    "Vary",
};
static_assert(std::size(kHeaderNames) == 48, "48 canonical header names");

}  // namespace lcutil_bench

#endif
