// SPDX-License-Identifier: MIT
// Keys built to collide in an unkeyed multiply-mix hash of folded words, for
// the tests and the benchmark of lcutil::hash:
//   - 48-byte keys whose first word is the start an unkeyed lane has (a
//     constant plus the size), so that the lane's first product is zero
//     whatever bytes 8-15 hold;
//   - 16-byte keys whose last word is solved from the first, so that
//     rotl(start + w0 * m2, 31) ^ (w1 * m4) takes one value.
// Every word is one that folding leaves as it is.
#ifndef LCUTIL_TEST_HASH_FLOOD_KEYS_H
#define LCUTIL_TEST_HASH_FLOOD_KEYS_H

#include <lcUtil.hpp>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lcutil_test {

inline std::string bytesOf(std::uint64_t word) {
    std::string bytes(8, '\0');
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((word >> (8U * i)) & 0xFFU);
    }
    return bytes;
}

inline bool foldsToItself(std::uint64_t word) {
    return lcutil::detail::foldWord(word) == word;
}

inline std::vector<std::string> firstWordCancelsLane(std::size_t count) {
    const std::string start = bytesOf(0xFF51AFD7ED558CCDU + 48U);
    std::mt19937_64 random(48);
    std::vector<std::string> keys;
    while (keys.size() < count) {
        const std::uint64_t middle = random();
        if (foldsToItself(middle)) {
            keys.push_back(start + bytesOf(middle) + std::string(32, 'K'));
        }
    }
    return keys;
}

// The multiplicative inverse of an odd word, modulo 2^64.
constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t x = odd;
    for (int i = 0; i < 5; ++i) {
        x *= 2U - odd * x;
    }
    return x;
}

inline std::vector<std::string> lastWordSolved(std::size_t count) {
    constexpr std::uint64_t kM2 = 0xC6A4A7935BD1E995U;
    constexpr std::uint64_t kM4 = 0xC4CEB9FE1A85EC53U;
    constexpr std::uint64_t kStart = 0xFF51AFD7ED558CCDU + 16U;
    constexpr std::uint64_t kTarget = 0x0123456789ABCDEFU;
    static_assert(kM4 * inverse(kM4) == 1, "inverse");
    std::mt19937_64 random(16);
    std::vector<std::string> keys;
    while (keys.size() < count) {
        const std::uint64_t first = random();
        const std::uint64_t mixed = kStart + first * kM2;
        const std::uint64_t second = (((mixed << 31U) | (mixed >> 33U)) ^ kTarget) * inverse(kM4);
        if (foldsToItself(first) && foldsToItself(second)) {
            keys.push_back(bytesOf(first) + bytesOf(second));
        }
    }
    return keys;
}

// `count` keys of `size` random bytes.
inline std::vector<std::string> randomKeys(std::size_t count, std::size_t size) {
    std::mt19937_64 random(size);
    std::vector<std::string> keys;
    while (keys.size() < count) {
        std::string key;
        while (key.size() < size) {
            key += bytesOf(random());
        }
        key.resize(size);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace lcutil_test

#endif  // LCUTIL_TEST_HASH_FLOOD_KEYS_H
