// libFuzzer target: both comparisons against an independent model of the
// result rule, with every string ending right before an inaccessible page,
// so that a read past the deciding position (or of the byte at position
// `count`) crashes.
//
// Input: 4 bytes of count (least significant first), 1 byte that picks the
// split point, then the bytes of the two strings.

#include <lcUtil.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/guarded_memory.h"

namespace {

std::int32_t fold(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? byte - 32 : byte;
}

// The result rule, stated again: at most `count` positions.
std::int32_t model(const std::string& first, const std::string& second, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto a = static_cast<unsigned char>(i < first.size() ? first[i] : 0);
        const auto b = static_cast<unsigned char>(i < second.size() ? second[i] : 0);
        if (a == 0) {
            return -static_cast<std::int32_t>(b);
        }
        if (b == 0) {
            return a;
        }
        if (fold(a) != fold(b)) {
            return fold(a) - fold(b);
        }
    }
    return 0;
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lcutil_test::GuardedMemory firstMemory;
    static lcutil_test::GuardedMemory secondMemory;
    constexpr std::size_t kHeader = 5;
    constexpr std::size_t kMaxBody = 4000;  // both strings must fit on a page
    if (size < kHeader || size - kHeader > kMaxBody) {
        return 0;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8U |
                                static_cast<std::uint32_t>(data[2]) << 16U | static_cast<std::uint32_t>(data[3]) << 24U;
    std::string body;
    for (std::size_t i = kHeader; i < size; ++i) {
        body += static_cast<char>(data[i]);
    }
    const std::size_t split = data[4] % (body.size() + 1);
    const std::string firstBytes = body.substr(0, split);
    const std::string secondBytes = body.substr(split);

    // Terminated strings: the walk may read up to the terminator.
    const char* first = firstMemory.placeAtEnd(std::string(firstBytes) + '\0');
    const char* second = secondMemory.placeAtEnd(std::string(secondBytes) + '\0');
    const std::int32_t whole = model(firstBytes, secondBytes, UINT64_MAX);
    check(_VokCompareISOLatin1(first, second) == whole);
    check(_VokNCompareISOLatin1(first, second, count) == model(firstBytes, secondBytes, count));
    check(_VokNCompareISOLatin1(first, second, 0xFFFFFFFFU) == whole);
    check(whole >= -255 && whole <= 255);

    // Unterminated prefixes of `count` bytes: only the count may stop the
    // walk there, and the byte at position `count` is inaccessible.
    const std::size_t shorter = firstBytes.size() < secondBytes.size() ? firstBytes.size() : secondBytes.size();
    const std::size_t bounded = count < shorter ? count : shorter;
    const char* firstPrefix = firstMemory.placeAtEnd(firstBytes.substr(0, bounded));
    const char* secondPrefix = secondMemory.placeAtEnd(secondBytes.substr(0, bounded));
    check(_VokNCompareISOLatin1(firstPrefix, secondPrefix, static_cast<std::uint32_t>(bounded)) ==
          model(firstBytes, secondBytes, bounded));
    return 0;
}
