// The two comparisons walk both strings in one forward pass, one byte of each
// per position, and stop at the deciding position. Nothing here calls out,
// keeps state or consults a table: folding is a range test on the byte value.
//
// Speed comes from the shape of the walk, never from reading ahead:
// - a position whose bytes are equal costs two loads, a compare and a test
//   for the terminator; the folding work runs only where the bytes differ,
//   and there a case pair costs an xor and one range check;
// - the walk is unrolled by kBlock positions, each read only after the one
//   before it has matched, so the index moves once a block.

#include <cstddef>
#include <cstdint>

#include "lcUtil.h"

#if defined(__GNUC__) || defined(__clang__)
#define LCUTIL_UNROLL_BLOCK _Pragma("GCC unroll 16") /* = kBlock */
#else
#define LCUTIL_UNROLL_BLOCK
#endif

namespace {

using Byte = unsigned char;

constexpr unsigned kCaseBit = 0x20U;
constexpr unsigned kLowerA = 0x61U;
constexpr unsigned kUpperA = 0x41U;
constexpr unsigned kLetterCount = 26U;
constexpr std::size_t kBlock = 16;  // positions per unrolled block

// A branch hint: `condition` is expected to hold.
constexpr bool likely(bool condition) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_expect(static_cast<long>(condition), 1L) != 0;
#else
    return condition;
#endif
}

// Reads the byte at `at` as a value 0..255, whatever the signedness of char.
inline unsigned byteAt(const char* at) noexcept {
    return static_cast<Byte>(*at);
}

// 'a'..'z' -> 'A'..'Z'; every other byte maps to itself.
constexpr unsigned fold(unsigned byte) noexcept {
    return byte - kLowerA < kLetterCount ? byte - kCaseBit : byte;
}

// True when two different bytes fold to the same letter. They must differ in
// the case bit alone; then a + b is twice the upper-case form plus 0x20, and
// the form is a letter exactly when that sum lies in the range below.
constexpr bool sameLetter(unsigned a, unsigned b) noexcept {
    return (a ^ b) == kCaseBit && a + b - (2U * kUpperA + kCaseBit) <= 2U * (kLetterCount - 1U);
}

// Result at a position whose bytes differ and do not fold together.
constexpr std::int32_t decide(unsigned a, unsigned b) noexcept {
    if (a == 0U) {
        return -static_cast<std::int32_t>(b);
    }
    if (b == 0U) {
        return static_cast<std::int32_t>(a);
    }
    return static_cast<std::int32_t>(fold(a)) - static_cast<std::int32_t>(fold(b));
}

// Tells the optimizer that `value` may change here. It emits no instruction;
// it stops GCC from copying a byte on the equal-bytes path, at every
// position, for the benefit of the different-bytes path.
inline void keepOffHotPath(unsigned& value) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __asm__("" : "+r"(value));
#else
    static_cast<void>(value);
#endif
}

// One position of the walk. Returns true when the bytes match under folding
// and the walk goes on; otherwise stores the comparison result.
inline bool matchesAt(const char* first, const char* second, std::size_t position, std::int32_t& result) noexcept {
    const unsigned a = byteAt(first + position);
    unsigned b = byteAt(second + position);
    if (a == b) {
        if (likely(a != 0U)) {
            return true;
        }
        result = 0;  // both strings end here
        return false;
    }
    keepOffHotPath(b);
    if (sameLetter(a, b)) {
        return true;  // the same letter in the other case
    }
    result = decide(a, b);
    return false;
}

// kBlock positions from `start`, in order. Returns true when all match.
inline bool blockMatches(const char* first, const char* second, std::size_t start, std::int32_t& result) noexcept {
    LCUTIL_UNROLL_BLOCK
    for (std::size_t k = 0; k < kBlock; ++k) {
        if (!matchesAt(first, second, start + k, result)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" std::int32_t _VokCompareISOLatin1(const char* first, const char* second) noexcept {
    std::int32_t result = 0;
    for (std::size_t start = 0;; start += kBlock) {
        if (!blockMatches(first, second, start, result)) {
            return result;
        }
    }
}

extern "C" std::int32_t _VokNCompareISOLatin1(const char* first, const char* second, std::uint32_t count) noexcept {
    if (count == 0U) {
        return 0;
    }
    std::int32_t result = 0;
    std::size_t position = 0;
    // Whole blocks while more than a block of budget is left...
    for (; count > kBlock; count -= static_cast<std::uint32_t>(kBlock), position += kBlock) {
        if (!blockMatches(first, second, position, result)) {
            return result;
        }
    }
    // ...then the last 1 to kBlock positions.
    for (const std::size_t end = position + count;; ++position) {
        if (!matchesAt(first, second, position, result)) {
            return result;
        }
        if (position + 1 == end) {
            return 0;
        }
    }
}
