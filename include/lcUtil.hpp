// SPDX-License-Identifier: MIT
// lcUtil for C++17: lcUtil's order, equality and a hash on length-counted
// std::string_view, and transparent function objects for the standard
// containers.
//
//   std::map<std::string, int, lcutil::less> byName;       // find("Key") copies nothing
//   std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> index;
//
// Everything here is inline (the view forms call nothing), so it adds
// nothing to the library's exports. Only the bytes a-z fold (to A-Z),
// whatever the locale.
// Before C++17 this header stops with one error; defining the guard skips
// the rest, which would only add errors of its own. lcUtil.h serves C++11 on.
#if !defined(LCUTIL_HPP) && __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "lcUtil.hpp needs C++17 or later (e.g. -std=c++17); lcUtil.h alone works from C++11"
#define LCUTIL_HPP
#endif

#ifndef LCUTIL_HPP
#define LCUTIL_HPP

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#if defined(_WIN32)
// The C library's random source, declared as <stdlib.h> declares it under
// _CRT_RAND_S only: imported from the C library's DLL where one is used.
#if defined(__MINGW32__) || defined(_DLL)
extern "C" __declspec(dllimport) int __cdecl rand_s(unsigned int* value);
#else
extern "C" int __cdecl rand_s(unsigned int* value);
#endif
#elif defined(__linux__) && __has_include(<sys/random.h>)
#include <sys/random.h>  // getrandom
#endif

#include "lcUtil.h"
#include "lcutil/fold_vector.hpp"

// LCUTIL_PORTABLE, defined before the include, selects the portable word
// code for everything here, the search included.
#if defined(LCUTIL_PORTABLE) && !defined(LCUTIL_SEARCH_PORTABLE)
#define LCUTIL_SEARCH_PORTABLE  // NOLINT(cppcoreguidelines-macro-usage)
#endif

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

}  // namespace detail

namespace detail {

// 'a'..'z' -> 'A'..'Z'; every other byte maps to itself.
constexpr unsigned foldByte(unsigned byte) noexcept {
    return byte - 0x61U < 26U ? byte - 0x20U : byte;
}

// The result at a position whose bytes a and b differ as stored, by
// _VokCompareISOLatin1's rule: -b where a is 0, +a where b is 0, else
// fold(a) - fold(b), which is 0 when they are one letter in two cases.
constexpr int decideBytes(unsigned a, unsigned b) noexcept {
    if (a == 0U) {
        return -static_cast<int>(b);
    }
    if (b == 0U) {
        return static_cast<int>(a);
    }
    return static_cast<int>(foldByte(a)) - static_cast<int>(foldByte(b));
}

// The result of the first position of [a, a + 8) and [b, b + 8) whose
// folded bytes differ, given the xor of the two words of folded bytes as
// loadWord reads them (nonzero).
inline int decideInWord(const char* a, const char* b, std::uint64_t differ) noexcept {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Byte i of the string is byte i of the word from the least significant.
    const auto at = static_cast<std::size_t>(__builtin_ctzll(differ)) / 8U;
    return decideBytes(static_cast<unsigned char>(a[at]), static_cast<unsigned char>(b[at]));
#else
    static_cast<void>(differ);
    for (std::size_t at = 0;; ++at) {
        const int result = decideBytes(static_cast<unsigned char>(a[at]), static_cast<unsigned char>(b[at]));
        if (a[at] != b[at] && result != 0) {
            return result;
        }
    }
#endif
}

// The result of the first of `common` positions whose folded bytes differ,
// or 0: byte by byte, folded only where the bytes differ.
inline int compareBytes(const char* a, const char* b, std::size_t common) noexcept {
    for (std::size_t position = 0; position < common; ++position) {
        const unsigned byteA = static_cast<unsigned char>(a[position]);
        const unsigned byteB = static_cast<unsigned char>(b[position]);
        if (byteA != byteB) {
            const int result = decideBytes(byteA, byteB);
            if (result != 0) {
                return result;
            }
        }
    }
    return 0;
}

// The same for a `common` of 8 or more: 8 bytes at a time, the last 1 to 7
// in the word that ends at `common` (its bytes before them already match).
inline int compareWords(const char* a, const char* b, std::size_t common) noexcept {
    std::size_t position = 0;
    for (; common - position >= 8; position += 8) {
        const std::uint64_t wordA = loadWord(a + position);
        const std::uint64_t wordB = loadWord(b + position);
        if (wordA != wordB) {  // equal words need no folding
            const std::uint64_t differ = foldWord(wordA) ^ foldWord(wordB);
            if (differ != 0) {
                return decideInWord(a + position, b + position, differ);
            }
        }
    }
    if (position == common) {
        return 0;
    }
    const std::size_t last = common - 8;
    const std::uint64_t differ = foldWord(loadWord(a + last)) ^ foldWord(loadWord(b + last));
    return differ != 0 ? decideInWord(a + last, b + last, differ) : 0;
}

#if defined(LCUTIL_FOLD_VECTOR)
// The same for a `common` of 16 or more: 16 bytes at a time, folded in a
// vector, the last 1 to 15 in the block that ends at `common`.
inline int compareBlocks(const char* a, const char* b, std::size_t common) noexcept {
    std::size_t position = 0;
    for (; common - position >= 16; position += 16) {
        const DifferMask differ = differingBytes(foldBlock(a + position), foldBlock(b + position));
        if (differ != 0) {
            const std::size_t at = position + firstDifferingByte(differ);
            return decideBytes(static_cast<unsigned char>(a[at]), static_cast<unsigned char>(b[at]));
        }
    }
    if (position == common) {
        return 0;
    }
    const std::size_t last = common - 16;
    const DifferMask differ = differingBytes(foldBlock(a + last), foldBlock(b + last));
    if (differ == 0) {
        return 0;
    }
    const std::size_t at = last + firstDifferingByte(differ);
    return decideBytes(static_cast<unsigned char>(a[at]), static_cast<unsigned char>(b[at]));
}
#endif

// The first of `common` positions whose folded bytes differ, or 0, for a
// `common` of 8 or more: 16 bytes a step where the platform has vectors.
inline int compareLong(const char* a, const char* b, std::size_t common) noexcept {
#if defined(LCUTIL_FOLD_VECTOR)
    if (common >= 16) {
        return compareBlocks(a, b, common);
    }
#endif
    return compareWords(a, b, common);
}

}  // namespace detail

// Views are length-counted: no byte outside [data, data + size) is read, and
// a zero byte inside a view is an ordinary byte of value 0. The sign orders
// the views as sequences of folded bytes, a proper prefix first. Where
// neither view holds a zero byte the value is exactly what
// _VokCompareISOLatin1 returns for the same strings.
//
// Inline, with no call. The first bytes are decided first, since keys that
// differ mostly differ there. Views that share fewer than 8 bytes go byte
// by byte, folded only where the bytes differ. Longer ones go 16 bytes at
// a time in a vector (SSE2, NEON) or 8 in a word, folded there, the last
// bytes in the block that ends the shorter view (its bytes before them are
// known to match), and the first folded byte that differs is found from a
// mask without a branch per byte, so that case differences cost no
// mispredicted branch.
inline int compare(std::string_view first, std::string_view second) noexcept {
    const std::size_t common = first.size() < second.size() ? first.size() : second.size();
    const char* const a = first.data();
    const char* const b = second.data();
    if (common != 0) {
        const unsigned firstA = static_cast<unsigned char>(a[0]);
        const unsigned firstB = static_cast<unsigned char>(b[0]);
        if (firstA != firstB) {
            const int decided = detail::decideBytes(firstA, firstB);
            if (decided != 0) {
                return decided;
            }
        }
    }
    const int result = common < 8 ? detail::compareBytes(a, b, common) : detail::compareLong(a, b, common);
    if (result != 0) {
        return result;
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
// bytes included: compare(first, second) == 0. Reads 16 bytes at a time in
// a vector where the platform has one (the last 1 to 15 in the block that
// ends the views) or 8 in a word (the last 1 to 7 in the word that ends
// them; below 8 bytes, in two halves that may overlap, or bytes), never
// outside either view.
inline bool equal(std::string_view first, std::string_view second) noexcept {
    const std::size_t size = first.size();
    if (size != second.size()) {
        return false;
    }
    const char* const a = first.data();
    const char* const b = second.data();
#if defined(LCUTIL_FOLD_VECTOR)
    if (size >= 16) {
        std::size_t at = 0;
        for (; size - at > 16; at += 16) {
            if (detail::differingBytes(detail::foldBlock(a + at), detail::foldBlock(b + at)) != 0) {
                return false;
            }
        }
        return detail::differingBytes(detail::foldBlock(a + (size - 16)), detail::foldBlock(b + (size - 16))) == 0;
    }
#endif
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
    std::uint64_t tailA = 0;
    std::uint64_t tailB = 0;
    if (size >= 8) {  // the last 1 to 7 bytes in the word that ends the views
        tailA = detail::loadWord(a + (size - 8));
        tailB = detail::loadWord(b + (size - 8));
    } else if (size >= 4) {  // two halves that may overlap
        std::uint32_t halves[4] = {};
        std::memcpy(&halves[0], a, 4);
        std::memcpy(&halves[1], a + (size - 4), 4);
        std::memcpy(&halves[2], b, 4);
        std::memcpy(&halves[3], b + (size - 4), 4);
        tailA = halves[0] | (std::uint64_t{halves[1]} << 32U);
        tailB = halves[2] | (std::uint64_t{halves[3]} << 32U);
    } else {  // the first, middle and last byte
        const auto byteAt = [](const char* at) { return std::uint64_t{static_cast<unsigned char>(*at)}; };
        tailA = byteAt(a) | (byteAt(a + size / 2) << 8U) | (byteAt(a + size - 1) << 16U);
        tailB = byteAt(b) | (byteAt(b + size / 2) << 8U) | (byteAt(b + size - 1) << 16U);
    }
    return tailA == tailB || detail::foldWord(tailA) == detail::foldWord(tailB);
}

// lcUtil's order as the plain byte order of a key, for engines that sort
// bytes (a database, Spark, Python's sorted): the view with a-z turned to
// A-Z and every other byte, zero bytes included, unchanged; the key has the
// view's size. The sign of compare(x, y) is the sign of comparing
// sort_key(x) and sort_key(y) as unsigned bytes with a proper prefix first
// (memcmp, then the shorter first; std::string's compare). Writes
// text.size() bytes to `key`, reads each byte of the view once or twice and
// none outside it; thread-safe.
inline void sort_key(std::string_view text, char* key) noexcept {
    const std::size_t size = text.size();
#if defined(LCUTIL_FOLD_VECTOR)
    if (size >= 16) {  // 16 bytes at a time, the last block ending the view
        std::size_t at = 0;
        for (; size - at > 16; at += 16) {
            detail::storeFoldedBlock(text.data() + at, key + at);
        }
        // The bytes it shares with the block before are written again, with
        // the same values.
        detail::storeFoldedBlock(text.data() + (size - 16), key + (size - 16));
        return;
    }
#endif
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

namespace detail {

// The secret a hash is keyed with: two words that every product of the
// hash takes in, each factor through the running state.
struct HashSecret {
    std::uint64_t first;
    std::uint64_t second;
};

// Little-endian loads, so that a given secret gives the same values on every
// platform: bytes [at, at + 8) and [at, at + 4).
inline std::uint64_t loadHashWord(const char* at) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(loadWord(at));
#else
    return loadWord(at);
#endif
}

inline std::uint64_t loadHashHalf(const char* at) noexcept {
    std::uint32_t half = 0;
    std::memcpy(&half, at, sizeof half);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    half = __builtin_bswap32(half);
#endif
    return half;
}

// The 0 to 16 bytes [begin, begin + size) in two words, none read from
// outside them: 8 to 16 bytes as two words that may overlap, 4 to 7 as two
// halves that may overlap, 1 to 3 as the first, middle and last byte.
// With the size, the two words tell every such stretch of bytes apart.
struct LastWords {
    std::uint64_t word0;
    std::uint64_t word1;
};

inline LastWords loadLastWords(const char* begin, std::size_t size) noexcept {
    if (size >= 8) {
        return {loadHashWord(begin), loadHashWord(begin + size - 8)};
    }
    if (size >= 4) {
        return {loadHashHalf(begin), loadHashHalf(begin + size - 4)};
    }
    if (size > 0) {
        const std::uint64_t first = static_cast<unsigned char>(begin[0]);
        const std::uint64_t middle = static_cast<unsigned char>(begin[size / 2]);
        const std::uint64_t last = static_cast<unsigned char>(begin[size - 1]);
        return {first | (middle << 8U) | (last << 16U), 0};
    }
    return {0, 0};
}

// The 128-bit product of two words, its halves xor-ed together.
inline std::uint64_t multiplyMix(std::uint64_t factor0, std::uint64_t factor1) noexcept {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide product = Wide{factor0} * Wide{factor1};
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64U);
#else
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFU;
    const std::uint64_t low0 = factor0 & kLow32;
    const std::uint64_t high0 = factor0 >> 32U;
    const std::uint64_t low1 = factor1 & kLow32;
    const std::uint64_t high1 = factor1 >> 32U;
    const std::uint64_t lowLow = low0 * low1;
    const std::uint64_t lowHigh = low0 * high1;
    const std::uint64_t highLow = high0 * low1;
    const std::uint64_t highHigh = high0 * high1;
    const std::uint64_t middle = (lowLow >> 32U) + (lowHigh & kLow32) + (highLow & kLow32);
    const std::uint64_t low = (middle << 32U) | (lowLow & kLow32);
    const std::uint64_t high = highHigh + (lowHigh >> 32U) + (highLow >> 32U) + (middle >> 32U);
    return low ^ high;
#endif
}

// Takes 16 folded bytes into a state. Both factors carry the state and a
// different half of the secret, so no choice of words zeroes a factor or
// swaps the two without knowing the secret.
inline std::uint64_t absorb16(std::uint64_t state, const HashSecret& secret, std::uint64_t word0,
                              std::uint64_t word1) noexcept {
    return multiplyMix(word0 ^ state ^ secret.first, word1 ^ state ^ secret.second);
}

// The same for the 16 bytes at `data`, folded: in a vector where the
// platform has one, else as two words.
inline std::uint64_t absorbBytes16(std::uint64_t state, const HashSecret& secret, const char* data) noexcept {
#if defined(LCUTIL_FOLD_VECTOR)
    const FoldedWords words = foldedWords(data);
    return absorb16(state, secret, words.word0, words.word1);
#else
    return absorb16(state, secret, foldWord(loadHashWord(data)), foldWord(loadHashWord(data + 8)));
#endif
}

// Hashes the folded bytes of [data, data + size), then the size: blocks of
// 32 bytes in two lanes with their own start, then 16 bytes at a time, the
// last 16 (or fewer) read as loadLastWords says, then a product of the
// state and the size. A byte is read once or twice, none outside the view.
inline std::uint64_t hashFolded(const char* data, std::size_t size, const HashSecret& secret) noexcept {
    std::uint64_t state = secret.first + secret.second;
    std::size_t left = size;
    if (left > 32) {
        std::uint64_t lane1 = secret.first - secret.second;
        do {
            state = absorbBytes16(state, secret, data);
            lane1 = absorbBytes16(lane1, secret, data + 16);
            data += 32;
            left -= 32;
        } while (left > 32);
        state = multiplyMix(state ^ secret.first, lane1 ^ secret.second);
    }
    while (left > 16) {
        state = absorbBytes16(state, secret, data);
        data += 16;
        left -= 16;
    }
    if (size > 16) {
        state = absorbBytes16(state, secret, data + left - 16);
    } else {
        const LastWords last = loadLastWords(data, left);
        state = absorb16(state, secret, foldWord(last.word0), foldWord(last.word1));
    }
    return multiplyMix(state ^ secret.first, std::uint64_t{size} ^ secret.second);
}

// Fills [out, out + size) from the operating system's random source; false
// if it could not.
inline bool systemRandom(unsigned char* out, std::size_t size) noexcept {
#if defined(_WIN32)
    // RtlGenRandom behind rand_s, in Microsoft's C library and mingw-w64's.
    for (std::size_t filled = 0; filled < size; filled += sizeof(unsigned int)) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) {
            return false;
        }
        const std::size_t part = size - filled < sizeof value ? size - filled : sizeof value;
        std::memcpy(out + filled, &value, part);
    }
    return true;
#else
#if defined(__linux__) && __has_include(<sys/random.h>)
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;  // no such call (before Linux 3.17): the device below
        }
    }
    if (filled == size) {
        return true;
    }
#endif
#if defined(__GLIBC__)
    // Close-on-exec, so a fork and exec in another thread does not inherit it.
    std::FILE* const device = std::fopen("/dev/urandom", "rbe");
#else
    std::FILE* const device = std::fopen("/dev/urandom", "rb");
#endif
    if (device == nullptr) {
        return false;
    }
    std::setvbuf(device, nullptr, _IONBF, 0);
    const bool read = std::fread(out, 1, size, device) == size;
    std::fclose(device);
    return read;
#endif
}

// This process's secret, drawn from the operating system's random source.
// Where that fails the clock and the addresses of a stack variable and of
// this function are used: they still differ between runs, but can be
// guessed.
inline HashSecret newProcessSecret() noexcept {
    unsigned char bytes[2 * sizeof(std::uint64_t)] = {};
    HashSecret secret{};
    if (systemRandom(bytes, sizeof bytes)) {
        std::memcpy(&secret.first, bytes, sizeof secret.first);
        std::memcpy(&secret.second, bytes + sizeof secret.first, sizeof secret.second);
        return secret;
    }
    const auto clock = static_cast<std::uint64_t>(std::clock());
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): only the address's value is used
    const auto stack = reinterpret_cast<std::uintptr_t>(&bytes);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): only the address's value is used
    const auto code = reinterpret_cast<std::uintptr_t>(&newProcessSecret);
    secret.first = multiplyMix(stack ^ 0x9E3779B97F4A7C15U, now ^ 0xC6A4A7935BD1E995U);
    secret.second = multiplyMix(code ^ 0xFF51AFD7ED558CCDU, clock ^ secret.first);
    return secret;
}

// Made on the first call, once, whichever thread calls first.
inline const HashSecret& processSecret() noexcept {
    static const HashSecret secret = newProcessSecret();
    return secret;
}

// The secret for a fixed seed: two steps of a SplitMix64 sequence.
constexpr std::uint64_t splitMix(std::uint64_t value) noexcept {
    value = (value ^ (value >> 30U)) * 0xBF58476D1CE4E5B9U;
    value = (value ^ (value >> 27U)) * 0x94D049BB133111EBU;
    return value ^ (value >> 31U);
}

constexpr HashSecret secretForSeed(std::uint64_t seed) noexcept {
    return HashSecret{splitMix(seed + 0x9E3779B97F4A7C15U), splitMix(seed + 2U * 0x9E3779B97F4A7C15U)};
}

}  // namespace detail

// A hash of the folded bytes and the size of a view, keyed with a secret
// drawn once per process from the operating system's random source
// (getrandom or /dev/urandom; rand_s on Windows): hash{}(x) ==
// hash{}(y) whenever equal(x, y). Bytes of the view are read 16 or 8 at a
// time, a few of them twice, and nothing outside it. Transparent, for
// std::unordered_map and std::unordered_set with equal_to (heterogeneous
// find needs C++20).
//
// Values differ between processes (a forked child keeps its parent's), so
// never store them or send them elsewhere: hash_with_seed below gives fixed
// ones. Every product in the hash takes the secret into both factors, so
// keys chosen without it do not collide more often than chance has it. It
// is no cryptographic hash: a value can leak facts about the secret, so
// do not show values to whoever chooses the keys, and they authenticate
// nothing.
//
// The first hash object made in a process draws the secret (thread-safe);
// each object holds a copy, so a call costs no more than loading it, and a
// container keeps hashing alike even where program and DLLs each have their
// own copy of this header's functions.
struct hash {
    using is_transparent = void;

    hash() noexcept : secret_(detail::processSecret()) {}

    std::size_t operator()(std::string_view text) const noexcept {
        return detail::hashFolded(text.data(), text.size(), secret_) & SIZE_MAX;  // the low bits of 64
    }

private:
    detail::HashSecret secret_;
};

// The same hash keyed with a seed of the caller's: deterministic, the same
// values for the same seed on every platform (the low bits of the same 64
// bits where size_t is narrower), for tests and for values kept in files.
// They may change between versions of lcUtil, which says so in its change
// log.
//
// Warning: whoever knows or can find out the seed can choose keys that all
// collide. For a table keyed by untrusted input use lcutil::hash, or a seed
// kept as secret as its own.
struct hash_with_seed {
    using is_transparent = void;

    explicit constexpr hash_with_seed(std::uint64_t seed) noexcept : secret_(detail::secretForSeed(seed)) {}

    std::size_t operator()(std::string_view text) const noexcept {
        return detail::hashFolded(text.data(), text.size(), secret_) & SIZE_MAX;
    }

private:
    detail::HashSecret secret_;
};

// Search: starts_with, ends_with, find and contains, with the same folding.

namespace detail {

// How one byte of a needle matches a byte x of the text: (x | orMask) ==
// target. A letter matches its two cases, as x | 0x20 is its lower case
// for exactly those two bytes; every other byte matches only itself, so `@`
// never matches a backquote nor `[` a `{`.
struct NeedleByte {
    unsigned char orMask;
    unsigned char target;
};

constexpr NeedleByte needleByte(unsigned char byte) noexcept {
    const auto lower = static_cast<unsigned char>(byte | 0x20U);
    if (lower - 0x61U < 26U) {
        return NeedleByte{0x20U, lower};
    }
    return NeedleByte{0U, byte};
}

constexpr bool byteMatches(NeedleByte probe, char byte) noexcept {
    return (static_cast<unsigned char>(byte) | probe.orMask) == probe.target;
}

// The two positions of the needle whose bytes pick the candidates.
struct Probes {
    std::size_t first;
    std::size_t second;
};

inline Probes chooseProbes(std::string_view needle) noexcept {
    return Probes{0, needle.size() - 1};
}

// The number of trailing zero bits of a nonzero word.
inline unsigned lowestBit(std::uint64_t word) noexcept {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(word));
#else
    unsigned bit = 0;
    for (; (word & 1U) == 0; word >>= 1U) {
        ++bit;
    }
    return bit;
#endif
}

// Eight positions at a time in a 64-bit word, on every platform: the bytes
// at both probes of eight windows, loaded in little-endian order so that
// byte i of the word is window i, matched in the word.
class WordBlock {
public:
    static constexpr std::size_t kWidth = 8;
    using Mask = std::uint64_t;

    WordBlock(std::string_view needle, Probes probes) noexcept
        : first_(needleByte(static_cast<unsigned char>(needle[probes.first]))),
          second_(needleByte(static_cast<unsigned char>(needle[probes.second]))),
          firstAt_(probes.first),
          secondAt_(probes.second) {}

    // The high bit of byte i is set where window `at + i` matches both probes.
    [[nodiscard]] Mask matches(const char* at) const noexcept {
        constexpr std::uint64_t kLow7 = 0x7FU * kEveryByte;
        const std::uint64_t differ =
            ((loadHashWord(at + firstAt_) | (first_.orMask * kEveryByte)) ^ (first_.target * kEveryByte)) |
            ((loadHashWord(at + secondAt_) | (second_.orMask * kEveryByte)) ^ (second_.target * kEveryByte));
        return ~(((differ & kLow7) + kLow7) | differ | kLow7);  // exact: no carry between bytes
    }
    static std::size_t firstIndex(Mask mask) noexcept { return lowestBit(mask) / 8U; }
    static Mask dropFirst(Mask mask) noexcept { return mask & (mask - 1U); }
    static Mask dropLeading(Mask mask, std::size_t count) noexcept { return mask >> (8U * count); }

private:
    NeedleByte first_;
    NeedleByte second_;
    std::size_t firstAt_;
    std::size_t secondAt_;
};

}  // namespace detail

}  // namespace lcutil

// The vector width of the platform, chosen when compiling: SSE2 on x86-64
// (and on 32-bit x86 built for it), NEON on little-endian 64-bit ARM. With
// LCUTIL_SEARCH_PORTABLE defined before the include, the word code alone.
#if !defined(LCUTIL_SEARCH_PORTABLE) && \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <emmintrin.h>

namespace lcutil::detail {

// Sixteen windows at a time: bit i of the mask for window `at + i`.
class VectorBlock {
public:
    static constexpr std::size_t kWidth = 16;
    using Mask = unsigned;

    VectorBlock(std::string_view needle, Probes probes) noexcept : firstAt_(probes.first), secondAt_(probes.second) {
        const NeedleByte first = needleByte(static_cast<unsigned char>(needle[probes.first]));
        const NeedleByte second = needleByte(static_cast<unsigned char>(needle[probes.second]));
        firstOr_ = _mm_set1_epi8(static_cast<char>(first.orMask));
        firstTarget_ = _mm_set1_epi8(static_cast<char>(first.target));
        secondOr_ = _mm_set1_epi8(static_cast<char>(second.orMask));
        secondTarget_ = _mm_set1_epi8(static_cast<char>(second.target));
    }

    [[nodiscard]] Mask matches(const char* at) const noexcept {
        __m128i first;
        __m128i second;
        std::memcpy(&first, at + firstAt_, sizeof first);
        std::memcpy(&second, at + secondAt_, sizeof second);
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(first, firstOr_), firstTarget_),
                                           _mm_cmpeq_epi8(_mm_or_si128(second, secondOr_), secondTarget_));
        return static_cast<unsigned>(_mm_movemask_epi8(both));
    }
    static std::size_t firstIndex(Mask mask) noexcept { return lowestBit(mask); }
    static Mask dropFirst(Mask mask) noexcept { return mask & (mask - 1U); }
    static Mask dropLeading(Mask mask, std::size_t count) noexcept { return mask >> count; }

private:
    __m128i firstOr_{};
    __m128i firstTarget_{};
    __m128i secondOr_{};
    __m128i secondTarget_{};
    std::size_t firstAt_;
    std::size_t secondAt_;
};

}  // namespace lcutil::detail

#elif !defined(LCUTIL_SEARCH_PORTABLE) && (defined(__aarch64__) || defined(_M_ARM64)) && \
    !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
#include <arm_neon.h>

namespace lcutil::detail {

// Sixteen windows at a time: bits 4i to 4i + 3 of the mask for window
// `at + i`, of which only the highest is kept.
class VectorBlock {
public:
    static constexpr std::size_t kWidth = 16;
    using Mask = std::uint64_t;

    VectorBlock(std::string_view needle, Probes probes) noexcept : firstAt_(probes.first), secondAt_(probes.second) {
        const NeedleByte first = needleByte(static_cast<unsigned char>(needle[probes.first]));
        const NeedleByte second = needleByte(static_cast<unsigned char>(needle[probes.second]));
        firstOr_ = vdupq_n_u8(first.orMask);
        firstTarget_ = vdupq_n_u8(first.target);
        secondOr_ = vdupq_n_u8(second.orMask);
        secondTarget_ = vdupq_n_u8(second.target);
    }

    [[nodiscard]] Mask matches(const char* at) const noexcept {
        uint8x16_t first;
        uint8x16_t second;
        std::memcpy(&first, at + firstAt_, sizeof first);
        std::memcpy(&second, at + secondAt_, sizeof second);
        const uint8x16_t both = vandq_u8(vceqq_u8(vorrq_u8(first, firstOr_), firstTarget_),
                                         vceqq_u8(vorrq_u8(second, secondOr_), secondTarget_));
        const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(both), 4);
        return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0) & 0x8888888888888888U;
    }
    static std::size_t firstIndex(Mask mask) noexcept { return lowestBit(mask) / 4U; }
    static Mask dropFirst(Mask mask) noexcept { return mask & (mask - 1U); }
    static Mask dropLeading(Mask mask, std::size_t count) noexcept { return mask >> (4U * count); }

private:
    uint8x16_t firstOr_{};
    uint8x16_t firstTarget_{};
    uint8x16_t secondOr_{};
    uint8x16_t secondTarget_{};
    std::size_t firstAt_;
    std::size_t secondAt_;
};

}  // namespace lcutil::detail

#else

namespace lcutil::detail {

using VectorBlock = WordBlock;  // no vectors: the word code throughout

}  // namespace lcutil::detail

#endif

namespace lcutil {

namespace detail {

// Whether the window at `at` holds the needle, folded, 8 bytes at a time
// (the last 1 to 8 in the word that ends the window); adds the bytes it
// compared to `work`.
inline bool matchesAt(const char* at, std::string_view needle, std::size_t& work) noexcept {
    const std::size_t size = needle.size();
    if (size < 8) {
        work += 8;
        return equal(std::string_view(at, size), needle);
    }
    const char* const bytes = needle.data();
    for (std::size_t position = 0; size - position > 8; position += 8) {
        const std::uint64_t window = loadWord(at + position);
        const std::uint64_t word = loadWord(bytes + position);
        if (window != word && foldWord(window) != foldWord(word)) {
            work += position + 8;
            return false;
        }
    }
    work += size;
    const std::uint64_t window = loadWord(at + (size - 8));
    const std::uint64_t word = loadWord(bytes + (size - 8));
    return window == word || foldWord(window) == foldWord(word);
}

// A critical factorization of the needle for the Two-Way search: `left`
// bytes before the split, and the period of the bytes after it.
struct Factorization {
    std::size_t left;
    std::size_t period;
};

// The needle's maximal suffix (folded bytes), in the byte order or in the
// reverse order: where it starts, and its period.
inline Factorization maximalSuffix(std::string_view needle, bool reverse) noexcept {
    const auto size = static_cast<std::ptrdiff_t>(needle.size());
    const auto folded = [needle](std::ptrdiff_t at) {
        return foldByte(static_cast<unsigned char>(needle[static_cast<std::size_t>(at)]));
    };
    std::ptrdiff_t start = -1;  // before the suffix
    std::ptrdiff_t candidate = 0;
    std::ptrdiff_t offset = 1;
    std::ptrdiff_t period = 1;
    while (candidate + offset < size) {
        const unsigned next = folded(candidate + offset);
        const unsigned known = folded(start + offset);
        if (reverse ? next > known : next < known) {
            candidate += offset;
            offset = 1;
            period = candidate - start;
        } else if (next == known) {
            if (offset != period) {
                ++offset;
            } else {
                candidate += period;
                offset = 1;
            }
        } else {
            start = candidate;
            candidate = start + 1;
            offset = 1;
            period = 1;
        }
    }
    return Factorization{static_cast<std::size_t>(start + 1), static_cast<std::size_t>(period)};
}

// The first window after `position`, up to last + 1, whose byte at `offset`
// matches `probe`.
inline std::size_t nextWindowMatching(const char* text, std::size_t position, std::size_t last, std::size_t offset,
                                      NeedleByte probe) noexcept {
    do {
        ++position;
    } while (position <= last && !byteMatches(probe, text[position + offset]));
    return position;
}

// Crochemore and Perrin's Two-Way search on folded bytes, from `from` to
// the window at `last`: linear in the text, constant space. find turns to
// it when candidates keep failing.
inline std::size_t findTwoWay(const char* text, std::size_t from, std::size_t last, std::string_view needle) noexcept {
    const std::size_t size = needle.size();
    const Factorization byOrder = maximalSuffix(needle, false);
    const Factorization byReverse = maximalSuffix(needle, true);
    const Factorization split = byOrder.left > byReverse.left ? byOrder : byReverse;
    const std::size_t left = split.left;
    const auto same = [text, needle](std::size_t index, std::size_t position) {
        return foldByte(static_cast<unsigned char>(needle[index])) ==
               foldByte(static_cast<unsigned char>(text[position + index]));
    };
    const bool periodic = split.period + left <= size && equal(std::string_view(needle.data(), left),
                                                               std::string_view(needle.data() + split.period, left));
    const NeedleByte splitByte = needleByte(static_cast<unsigned char>(needle[left]));
    std::size_t known = 0;  // leading bytes of the window known to match (periodic needles)
    const std::size_t shift = periodic ? split.period : (left > size - left ? left : size - left) + 1;
    for (std::size_t position = from; position <= last;) {
        std::size_t index = left > known ? left : known;
        while (index < size && same(index, position)) {
            ++index;
        }
        if (index < size) {
            // A step of index - left + 1 windows; where the byte after the
            // split differs, as many steps of one as it keeps differing,
            // one byte test each.
            position = index == left ? nextWindowMatching(text, position, last, left, splitByte)
                                     : position + (index - left + 1);
            known = 0;
            continue;
        }
        std::size_t matched = left;
        while (matched > known && same(matched - 1, position)) {
            --matched;
        }
        if (matched <= known) {
            return position;
        }
        position += shift;
        known = periodic ? size - split.period : 0;
    }
    return std::string_view::npos;
}

// The first window of a block's mask, whose bit for window 0 is at `at`,
// that holds the needle, or npos; adds the bytes compared to `work`.
template <class Block>
std::size_t firstMatch(typename Block::Mask mask, const char* text, std::size_t at, std::string_view needle,
                       std::size_t& work) noexcept {
    for (; mask != 0; mask = Block::dropFirst(mask)) {
        const std::size_t position = at + Block::firstIndex(mask);
        if (matchesAt(text + position, needle, work)) {
            return position;
        }
    }
    return std::string_view::npos;
}

// The first window from `from` to `last` that holds the needle, or npos:
// two blocks of Block::kWidth windows a step, tested together, then one,
// then the last up to kWidth - 1 windows in the block that ends at `last`
// (its earlier windows dropped). Needs last - from + 1 >= Block::kWidth;
// every window read lies in the text. When the candidates have cost more
// than one byte compared per window passed, plus a start-up allowance, the
// rest goes to findTwoWay, which bounds the worst case.
template <class Block>
std::size_t scanBlocks(const char* text, std::size_t from, std::size_t last, std::string_view needle,
                       const Block& block) noexcept {
    constexpr std::size_t kWidth = Block::kWidth;
    constexpr std::size_t kAllowance = 4096;  // bytes compared before the budget applies
    std::size_t work = 0;
    std::size_t at = from;
    for (; at + 2 * kWidth <= last + 1; at += 2 * kWidth) {
        const auto low = block.matches(text + at);
        const auto high = block.matches(text + at + kWidth);
        if ((low | high) != 0) {
            const std::size_t found = firstMatch<Block>(low, text, at, needle, work);
            if (found != std::string_view::npos) {
                return found;
            }
            const std::size_t foundHigh = firstMatch<Block>(high, text, at + kWidth, needle, work);
            if (foundHigh != std::string_view::npos) {
                return foundHigh;
            }
            if (work > (at - from) + kAllowance) {
                return findTwoWay(text, at + 2 * kWidth, last, needle);
            }
        }
    }
    if (at + kWidth <= last + 1) {
        const std::size_t found = firstMatch<Block>(block.matches(text + at), text, at, needle, work);
        if (found != std::string_view::npos) {
            return found;
        }
        at += kWidth;
    }
    if (at <= last) {
        const std::size_t start = last + 1 - kWidth;
        return firstMatch<Block>(Block::dropLeading(block.matches(text + start), at - start), text, at, needle, work);
    }
    return std::string_view::npos;
}

// find for a needle of 1 or more bytes that fits in the text from `from`.
inline std::size_t findNonEmpty(std::string_view text, std::string_view needle, std::size_t from) noexcept {
    const char* const data = text.data();
    const std::size_t last = text.size() - needle.size();  // the last window's position
    const std::size_t windows = last - from + 1;
    const Probes probes = chooseProbes(needle);
    if (windows >= VectorBlock::kWidth) {
        return scanBlocks(data, from, last, needle, VectorBlock(needle, probes));
    }
    if (windows >= WordBlock::kWidth) {
        return scanBlocks(data, from, last, needle, WordBlock(needle, probes));
    }
    const NeedleByte first = needleByte(static_cast<unsigned char>(needle[probes.first]));
    const NeedleByte second = needleByte(static_cast<unsigned char>(needle[probes.second]));
    std::size_t work = 0;  // under 8 windows: no budget
    for (std::size_t position = from; position <= last; ++position) {
        if (byteMatches(first, data[position + probes.first]) && byteMatches(second, data[position + probes.second]) &&
            matchesAt(data + position, needle, work)) {
            return position;
        }
    }
    return std::string_view::npos;
}

}  // namespace detail

// True when the first prefix.size() bytes of `text` are `prefix`, folded:
// equal(text's first prefix.size() bytes, prefix). Reads only those bytes
// and the prefix, 8 at a time.
inline bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return prefix.size() <= text.size() && equal(std::string_view(text.data(), prefix.size()), prefix);
}

// The same for the last suffix.size() bytes of `text`.
inline bool ends_with(std::string_view text, std::string_view suffix) noexcept {
    return suffix.size() <= text.size() &&
           equal(std::string_view(text.data() + (text.size() - suffix.size()), suffix.size()), suffix);
}

// The first position at or after `from` where `needle` occurs in `text`,
// folded, or npos: std::string_view::find's result on the folded views, so
// an empty needle is found at `from` unless `from` is past the end. Reads
// only inside the two views. Candidates come from two bytes of the needle
// matched 16 windows at a time (SSE2, NEON) or 8 (any platform), each then
// compared in full; where candidates keep failing, the rest of the text
// goes to a Two-Way search, so the time is linear in both sizes at worst.
inline std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0) noexcept {
    if (from > text.size() || needle.size() > text.size() - from) {
        return std::string_view::npos;
    }
    if (needle.empty()) {
        return from;
    }
    return detail::findNonEmpty(text, needle, from);
}

// find(text, needle) != npos.
inline bool contains(std::string_view text, std::string_view needle) noexcept {
    return find(text, needle) != std::string_view::npos;
}

}  // namespace lcutil

#endif  // LCUTIL_HPP
