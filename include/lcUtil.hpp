// SPDX-License-Identifier: MIT
// lcUtil for C++17: lcUtil's order, equality and a hash on length-counted
// std::string_view, and transparent function objects for the standard
// containers.
//
//   std::map<std::string, int, lcutil::less> byName;       // find("Key") copies nothing
//   std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> index;
//
// Everything here is inline (compare decides through the bounded C entry
// point of lcUtil.h), so it adds nothing to the library's exports. Only the
// bytes a-z fold (to A-Z), whatever the locale.
// Before C++17 this header stops with one error; defining the guard skips
// the rest, which would only add errors of its own. lcUtil.h serves C++11 on.
#if !defined(LCUTIL_HPP) && __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "lcUtil.hpp needs C++17 or later (e.g. -std=c++17); lcUtil.h alone works from C++11"
#define LCUTIL_HPP
#endif

#ifndef LCUTIL_HPP
#define LCUTIL_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "lcUtil.h"

namespace lcutil {

// Whole zero-terminated strings: exactly _VokCompareISOLatin1, with no
// length pass first.
inline int compare(const char* first, const char* second) noexcept {
    return _VokCompareISOLatin1(first, second);
}

namespace detail {

constexpr std::uint64_t kEveryByte = 0x0101010101010101U;

// Folds a-z to A-Z in each byte of a word, every other byte unchanged.
constexpr std::uint64_t foldWord(std::uint64_t word) noexcept {
    constexpr std::uint64_t kLow7 = 0x7FU * kEveryByte;
    const std::uint64_t low7 = word & kLow7;
    const std::uint64_t fromLowerA = low7 + 0x1FU * kEveryByte;  // high bit set from 0x61 on
    const std::uint64_t pastLowerZ = low7 + 0x05U * kEveryByte;  // high bit set from 0x7B on
    // High bits of the bytes below 0x80 from 0x61 to 0x7A.
    const std::uint64_t lower = fromLowerA & ~(pastLowerZ | word | kLow7);
    return word ^ (lower >> 2U);  // 0x80 >> 2 is the case bit 0x20
}

inline std::uint64_t loadWord(const char* at) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The 1 to 7 bytes [at, at + size) in one word, each read once; the other
// bytes of the word are zero.
inline std::uint64_t loadTail(const char* at, std::size_t size) noexcept {
    std::uint64_t word = 0;
    std::size_t offset = 0;
    if ((size & 4U) != 0) {
        std::uint32_t part = 0;
        std::memcpy(&part, at, sizeof part);
        word = part;
        offset = 4;
    }
    if ((size & 2U) != 0) {
        std::uint16_t part = 0;
        std::memcpy(&part, at + offset, sizeof part);
        word |= std::uint64_t{part} << (8U * offset);
        offset += 2;
    }
    if ((size & 1U) != 0) {
        word |= std::uint64_t{static_cast<unsigned char>(at[offset])} << (8U * offset);
    }
    return word;
}

constexpr std::uint64_t rotateLeft(std::uint64_t value, unsigned by) noexcept {
    return (value << by) | (value >> (64U - by));
}

constexpr std::uint64_t kMultiplier1 = 0x9E3779B97F4A7C15U;
constexpr std::uint64_t kMultiplier2 = 0xC6A4A7935BD1E995U;
constexpr std::uint64_t kMultiplier3 = 0xFF51AFD7ED558CCDU;
constexpr std::uint64_t kMultiplier4 = 0xC4CEB9FE1A85EC53U;

// Takes one folded word into an accumulator.
constexpr std::uint64_t absorb(std::uint64_t accumulator, std::uint64_t word) noexcept {
    return rotateLeft(accumulator + word * kMultiplier2, 31U) * kMultiplier1;
}

// Takes 16 folded bytes into an accumulator.
inline std::uint64_t absorbPair(std::uint64_t accumulator, std::uint64_t word0, std::uint64_t word1) noexcept {
#if defined(__SIZEOF_INT128__)
    // One 64 x 64 -> 128-bit product, both halves kept.
    __extension__ using Wide = unsigned __int128;
    const Wide product = Wide{word0 ^ accumulator} * Wide{word1 ^ kMultiplier3};
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64U);
#else
    return absorb(absorb(accumulator, word0), word1);
#endif
}

// The first `size` (0 to 8) bytes at `at` in one word, each read once.
inline std::uint64_t loadUpTo8(const char* at, std::size_t size) noexcept {
    return size >= 8 ? loadWord(at) : (size == 0 ? 0 : loadTail(at, size));
}

// Spreads every input bit over the whole word.
constexpr std::uint64_t finish(std::uint64_t hash) noexcept {
    hash = (hash ^ (hash >> 32U)) * kMultiplier3;
    return hash ^ (hash >> 29U);
}

// Hashes the size and the folded bytes of [data, data + size): blocks of
// 32 bytes in two independent lanes, then the last 1 to 32 bytes.
inline std::uint64_t hashFolded(const char* data, std::size_t size) noexcept {
    std::uint64_t hash = kMultiplier3 + size;
    std::size_t left = size;
    if (left > 32) {
        std::uint64_t lane0 = hash;
        std::uint64_t lane1 = kMultiplier1;
        do {
            lane0 = absorbPair(lane0, foldWord(loadWord(data)), foldWord(loadWord(data + 8)));
            lane1 = absorbPair(lane1, foldWord(loadWord(data + 16)), foldWord(loadWord(data + 24)));
            data += 32;
            left -= 32;
        } while (left > 32);
        hash = absorb(absorb(hash, lane0), lane1);
    }
    if (left > 16) {
        hash = absorb(absorb(hash, foldWord(loadWord(data))), foldWord(loadWord(data + 8)));
        data += 16;
        left -= 16;
    }
    // 0 to 16 bytes: both words multiplied at once.
    const std::uint64_t word0 = foldWord(loadUpTo8(data, left));
    const std::uint64_t word1 = left > 8 ? foldWord(loadUpTo8(data + 8, left - 8)) : 0;
    return finish((rotateLeft(hash + word0 * kMultiplier2, 31U) ^ (word1 * kMultiplier4)) * kMultiplier1);
}

}  // namespace detail

// Views are length-counted: no byte outside [data, data + size) is read, and
// a zero byte inside a view is an ordinary byte of value 0. The sign orders
// the views as sequences of folded bytes, a proper prefix first. Where
// neither view holds a zero byte the value is exactly what
// _VokCompareISOLatin1 returns for the same strings.
//
// Matching stretches are skipped 8 bytes at a time; the bounded form decides
// within the first 8 bytes that differ after folding.
inline int compare(std::string_view first, std::string_view second) noexcept {
    const std::size_t common = first.size() < second.size() ? first.size() : second.size();
    const char* const a = first.data();
    const char* const b = second.data();
    std::size_t position = 0;
    while (position < common) {
        const std::size_t left = common - position;
        std::uint32_t count = 8;
        std::uint64_t wordA = 0;
        std::uint64_t wordB = 0;
        if (left >= 8) {
            wordA = detail::loadWord(a + position);
            wordB = detail::loadWord(b + position);
        } else {
            count = left & 7U;
            wordA = detail::loadTail(a + position, left);
            wordB = detail::loadTail(b + position, left);
        }
        if (wordA == wordB || detail::foldWord(wordA) == detail::foldWord(wordB)) {
            position += count;
            continue;
        }
        const std::int32_t result = _VokNCompareISOLatin1(a + position, b + position, count);
        if (result != 0) {
            return result;
        }
        // The bounded form stopped at a zero byte both views hold before the
        // difference: go on after it.
        const void* const zero = std::memchr(a + position, 0, count);
        position +=
            zero == nullptr ? count : static_cast<std::size_t>(static_cast<const char*>(zero) - (a + position)) + 1U;
    }
    // One view is a prefix of the other. The longer view's next byte enters
    // the result as stored, as at a terminator; a zero byte there still
    // orders the prefix first.
    if (first.size() == second.size()) {
        return 0;
    }
    // data()[common], not operator[]: no assertion that could call into the
    // C++ runtime, so C-facing code built on this header needs none.
    if (first.size() < second.size()) {
        const int next = static_cast<unsigned char>(b[common]);
        return next != 0 ? -next : -1;
    }
    const int next = static_cast<unsigned char>(a[common]);
    return next != 0 ? next : 1;
}

// True when the views have the same size and the same folded bytes, zero
// bytes included: compare(first, second) == 0. Reads 8 bytes at a time,
// never outside either view.
inline bool equal(std::string_view first, std::string_view second) noexcept {
    const std::size_t size = first.size();
    if (size != second.size()) {
        return false;
    }
    const char* const a = first.data();
    const char* const b = second.data();
    std::size_t position = 0;
    for (; size - position >= 8; position += 8) {
        const std::uint64_t wordA = detail::loadWord(a + position);
        const std::uint64_t wordB = detail::loadWord(b + position);
        if (wordA != wordB && detail::foldWord(wordA) != detail::foldWord(wordB)) {
            return false;
        }
    }
    if (position == size) {
        return true;
    }
    const std::uint64_t tailA = detail::loadTail(a + position, size - position);
    const std::uint64_t tailB = detail::loadTail(b + position, size - position);
    return tailA == tailB || detail::foldWord(tailA) == detail::foldWord(tailB);
}

// lcUtil's order as the plain byte order of a key, for engines that sort
// bytes (a database, Spark, Python's sorted): the view with a-z turned to
// A-Z and every other byte, zero bytes included, unchanged; the key has the
// view's size. The sign of compare(x, y) is the sign of comparing
// sort_key(x) and sort_key(y) as unsigned bytes with a proper prefix first
// (memcmp, then the shorter first; std::string's compare). Writes
// text.size() bytes to `key`, reads each byte of the view once; thread-safe.
inline void sort_key(std::string_view text, char* key) noexcept {
    const std::size_t size = text.size();
    std::size_t position = 0;
    for (; size - position >= 8; position += 8) {
        const std::uint64_t word = detail::foldWord(detail::loadWord(text.data() + position));
        std::memcpy(key + position, &word, sizeof word);
    }
    for (; position < size; ++position) {
        const unsigned byte = static_cast<unsigned char>(text[position]);
        key[position] = static_cast<char>(byte - 0x61U < 26U ? byte - 0x20U : byte);
    }
}

// The same key as a new string (may throw std::bad_alloc).
inline std::string sort_key(std::string_view text) {
    std::string key(text.size(), '\0');
    sort_key(text, key.data());
    return key;
}

// Strict weak order by compare(first, second) < 0, for std::map, std::set
// and sorting. Transparent: a std::string_view or const char* finds a
// std::string key without building a std::string.
struct less {
    using is_transparent = void;

    bool operator()(std::string_view first, std::string_view second) const noexcept {
        return compare(first, second) < 0;
    }
    // Two terminated strings: no length pass.
    bool operator()(const char* first, const char* second) const noexcept { return compare(first, second) < 0; }
};

// equal(first, second), transparent, for unordered containers with hash.
struct equal_to {
    using is_transparent = void;

    bool operator()(std::string_view first, std::string_view second) const noexcept { return equal(first, second); }
};

// A hash of the folded bytes and the size of a view: hash{}(x) == hash{}(y)
// whenever equal(x, y). Each byte of the view is read exactly once, nothing
// outside it. Transparent, for std::unordered_map and std::unordered_set
// with equal_to (heterogeneous find needs C++20).
//
// The hash is not seeded: its values are fixed for a build and may differ
// between platforms and versions, and it is not hardened against inputs
// chosen to collide. Do not use it on untrusted keys where a flood of
// collisions matters.
struct hash {
    using is_transparent = void;

    std::size_t operator()(std::string_view text) const noexcept {
        return detail::hashFolded(text.data(), text.size()) & SIZE_MAX;  // all of it where size_t has 64 bits
    }
};

}  // namespace lcutil

#endif  // LCUTIL_HPP
