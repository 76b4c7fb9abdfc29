// SPDX-License-Identifier: MIT
// libFuzzer target: both comparisons against the suite's model of the result
// rule, with every string ending right before an inaccessible page, so that a
// read past the deciding position (or of the byte at position `count`)
// crashes. fuzz_input.h describes how an input becomes a count and two
// strings. Then lcUtil.hpp's search in the first string, for a needle of up
// to 48 bytes cut from the second, against the search model, both views
// again ending at the page.

#include <lcUtil.h>

#include <lcUtil.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "support/guarded_memory.h"
#include "support/reference_model.h"
#include "support/search_model.h"

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kCapacity = lcutil_fuzz::kMaxLength + lcutil_fuzz::kMaxEdits + 1;
    static lcutil_test::GuardedMemory firstMemory(kCapacity);
    static lcutil_test::GuardedMemory secondMemory(kCapacity);
    lcutil_fuzz::FuzzInput input;
    if (!lcutil_fuzz::decodeFuzzInput(data, size, input)) {
        return 0;
    }
    const std::uint32_t count = input.count;

    // Terminated strings: the walk may read up to the terminator.
    const char* first = firstMemory.placeAtEnd(std::string_view(input.first.c_str(), input.first.size() + 1));
    const char* second = secondMemory.placeAtEnd(std::string_view(input.second.c_str(), input.second.size() + 1));
    const std::int32_t whole = lcutil_test::modelCompare(first, second);
    check(_VokCompareISOLatin1(first, second) == whole);
    check(_VokNCompareISOLatin1(first, second, count) == lcutil_test::modelCompare(first, second, count));
    check(_VokNCompareISOLatin1(first, second, 0xFFFFFFFFU) == whole);
    check(whole >= -255 && whole <= 255);

    // Unterminated prefixes of `count` bytes: only the count may stop the
    // walk there, and the byte at position `count` is inaccessible.
    const std::size_t shorter = input.first.size() < input.second.size() ? input.first.size() : input.second.size();
    const std::size_t bounded = count < shorter ? count : shorter;
    const std::int32_t expected = lcutil_test::modelCompare(first, second, bounded);
    const char* firstPrefix = firstMemory.placeAtEnd(std::string_view(input.first).substr(0, bounded));
    const char* secondPrefix = secondMemory.placeAtEnd(std::string_view(input.second).substr(0, bounded));
    check(_VokNCompareISOLatin1(firstPrefix, secondPrefix, static_cast<std::uint32_t>(bounded)) == expected);

    // Search: the count's low 16 bits pick where the needle starts in the
    // second string, the next 6 its size (0 to 48), the top 10 `from`.
    const std::string_view needleSource(input.second);
    const std::size_t needleStart = (count & 0xFFFFU) % (needleSource.size() + 1);
    const std::size_t needleSize = ((count >> 16U) & 0x3FU) % 49U;
    const std::string_view needle = needleSource.substr(needleStart, needleSize);
    const std::size_t from = (count >> 22U) % (input.first.size() + 3);
    const std::string_view text(firstMemory.placeAtEnd(input.first), input.first.size());
    const std::string_view needleView(secondMemory.placeAtEnd(needle), needle.size());
    const std::size_t found = lcutil_test::modelFind(text, needle, from);
    check(lcutil::find(text, needleView, from) == found);
    check(lcutil::contains(text, needleView) == (lcutil_test::modelFind(text, needle) != std::string_view::npos));
    check(lcutil::starts_with(text, needleView) == lcutil_test::modelStartsWith(text, needle));
    check(lcutil::ends_with(text, needleView) == lcutil_test::modelEndsWith(text, needle));
    return 0;
}
