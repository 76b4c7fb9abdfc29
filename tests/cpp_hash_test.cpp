// SPDX-License-Identifier: MIT
// lcutil::hash and lcutil::hash_with_seed: keyed, so that keys built to
// collide in an unkeyed multiply-mix hash get distinct values; the same
// values for a seed on every platform; case variants hash alike.

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using namespace std::string_view_literals;
using lcutil::detail::HashSecret;

// The full 64 bits, so that a chance collision is out of reach on 32-bit
// targets too.
std::uint64_t value64(std::string_view text, const HashSecret& secret) {
    return lcutil::detail::hashFolded(text.data(), text.size(), secret);
}

// The process's secret and those of some fixed seeds.
std::vector<HashSecret> secrets() {
    return {lcutil::detail::processSecret(), lcutil::detail::secretForSeed(0), lcutil::detail::secretForSeed(1),
            lcutil::detail::secretForSeed(~std::uint64_t{0})};
}

std::string bytesOf(std::uint64_t word) {
    std::string bytes(8, '\0');
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((word >> (8U * i)) & 0xFFU);
    }
    return bytes;
}

bool foldsToItself(std::uint64_t word) {
    return lcutil::detail::foldWord(word) == word;
}

// 48-byte keys whose first word is the start an unkeyed lane would have
// (a constant plus the size), so that the lane's first product is zero
// whatever bytes 8-15 hold: 2,000 keys, one value, in such a hash.
std::vector<std::string> firstWordCancelsLane() {
    const std::string start = bytesOf(0xFF51AFD7ED558CCDU + 48U);
    std::mt19937_64 random(48);
    std::vector<std::string> keys;
    while (keys.size() < 2000) {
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

// 16-byte keys whose last word is solved from the first so that an unkeyed
// mix, rotl(start + w0 * m2, 31) ^ (w1 * m4), takes one value.
std::vector<std::string> lastWordSolved() {
    constexpr std::uint64_t kM2 = 0xC6A4A7935BD1E995U;
    constexpr std::uint64_t kM4 = 0xC4CEB9FE1A85EC53U;
    constexpr std::uint64_t kStart = 0xFF51AFD7ED558CCDU + 16U;
    constexpr std::uint64_t kTarget = 0x0123456789ABCDEFU;
    static_assert(kM4 * inverse(kM4) == 1, "inverse");
    std::mt19937_64 random(16);
    std::vector<std::string> keys;
    while (keys.size() < 2000) {
        const std::uint64_t first = random();
        const std::uint64_t mixed = kStart + first * kM2;
        const std::uint64_t second = (((mixed << 31U) | (mixed >> 33U)) ^ kTarget) * inverse(kM4);
        if (foldsToItself(first) && foldsToItself(second)) {
            keys.push_back(bytesOf(first) + bytesOf(second));
        }
    }
    return keys;
}

std::size_t distinctValues(const std::vector<std::string>& keys, const HashSecret& secret) {
    std::set<std::uint64_t> values;
    for (const std::string& key : keys) {
        values.insert(value64(key, secret));
    }
    return values.size();
}

TEST(CppHashKeyed, ConstructedKeysGetDistinctValues) {
    const std::vector<std::string> constructions[] = {firstWordCancelsLane(), lastWordSolved()};
    for (const std::vector<std::string>& keys : constructions) {
        SCOPED_TRACE(std::to_string(keys.front().size()) + "-byte keys");
        for (const HashSecret& secret : secrets()) {
            EXPECT_EQ(distinctValues(keys, secret), keys.size());
        }
    }
}

// Inputs an unkeyed or symmetric step would send to one value: the two
// words of a block swapped, a size that cancels a word's bits, zero bytes
// in place of the padding, the lanes' blocks swapped.
TEST(CppHashKeyed, KeysThatCancelWithoutASecretDiffer) {
    const std::string_view pairs[][2] = {
        {"AAAAAAAABBBBBBBB"sv, "BBBBBBBBAAAAAAAA"sv},
        {"12345678X"sv, "22345678[\0"sv},
        {"ab"sv, "ab\0"sv},
        {""sv, "\0"sv},
        {"\0\0\0\0\0\0\0\0"sv, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv},
        {"AAAAAAAAAAAAAAAABBBBBBBBBBBBBBBBx"sv, "BBBBBBBBBBBBBBBBAAAAAAAAAAAAAAAAx"sv},
    };
    for (const auto& pair : pairs) {
        for (const HashSecret& secret : secrets()) {
            EXPECT_NE(value64(pair[0], secret), value64(pair[1], secret))
                << testing::PrintToString(std::string(pair[0])) << " vs "
                << testing::PrintToString(std::string(pair[1]));
        }
    }
}

// The constructed keys spread over a std::unordered_map's buckets as random
// ones do: at a load factor of 1, a bucket of 20 has odds near 1e-14.
TEST(CppHashKeyed, ConstructedKeysSpreadOverBuckets) {
    std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> map;
    std::vector<std::string> keys = firstWordCancelsLane();
    const std::vector<std::string> more = lastWordSolved();
    keys.insert(keys.end(), more.begin(), more.end());
    for (const std::string& key : keys) {
        map.emplace(key, 0);
    }
    ASSERT_EQ(map.size(), keys.size());
    std::size_t largest = 0;
    for (std::size_t bucket = 0; bucket < map.bucket_count(); ++bucket) {
        largest = std::max(largest, map.bucket_size(bucket));
    }
    EXPECT_LT(largest, 20U);
}

// hash_with_seed: fixed values, the same on every platform (big-endian and
// 32-bit ones included), the low bits where size_t is narrower.
TEST(CppHashKeyed, SeededValuesAreFixed) {
    struct Golden {
        std::uint64_t seed;
        std::string_view text;
        std::uint64_t value;
    };
    const Golden golden[] = {
        {0x0U, ""sv, 0x38C5CDCAE832F9A1U},
        {0x0U, "a"sv, 0xA02A2E748C806B23U},
        {0x1U, "Content-Type"sv, 0xB7D22B6D2D4B0138U},
        {0x2U, "x-forwarded-for"sv, 0x1B4E09FA256C4C46U},
        {0x3U, "0123456789abcdef"sv, 0x505781EF02FCBDF4U},
        {0x4U, "The quick brown fox jumps over"sv, 0x5DB899674E163C16U},
        {0x5U, "\xE9t\xE9\0\xFF"sv, 0x97258DADE6D03526U},
        {0xFFFFFFFFFFFFFFFFU, "ACCEPT-ENCODING, ACCEPT-LANGUAGE AND ACCEPT-CHARSET"sv, 0x85AE36665447B9C2U},
        {0x6U, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"sv, 0xFFE9F6749BB170FCU},
    };
    for (const Golden& g : golden) {
        SCOPED_TRACE(testing::PrintToString(std::string(g.text)) + ", seed " + std::to_string(g.seed));
        EXPECT_EQ(value64(g.text, lcutil::detail::secretForSeed(g.seed)), g.value);
        EXPECT_EQ(lcutil::hash_with_seed(g.seed)(g.text), static_cast<std::size_t>(g.value & SIZE_MAX));
    }
}

TEST(CppHashKeyed, TheSeedChangesTheValues) {
    const std::string key = "Content-Type";
    EXPECT_NE(lcutil::hash_with_seed(1)(key), lcutil::hash_with_seed(2)(key));
    EXPECT_NE(value64(key, lcutil::detail::processSecret()), value64(key, lcutil::detail::secretForSeed(0)));
}

// Every object of a process hashes alike, copies included, and case
// variants and views into other buffers hash alike.
TEST(CppHashKeyed, OneProcessOneValue) {
    const lcutil::hash first;
    const lcutil::hash copy = first;
    const lcutil::hash_with_seed seeded(7);
    const std::string_view variants[] = {"content-type"sv, "CONTENT-TYPE"sv, "Content-Type"sv, "cOnTeNt-TyPe"sv};
    for (const std::string_view variant : variants) {
        EXPECT_EQ(first(variant), lcutil::hash{}("Content-Type"sv));
        EXPECT_EQ(copy(variant), first(variant));
        EXPECT_EQ(seeded(variant), lcutil::hash_with_seed(7)("Content-Type"sv));
    }
    EXPECT_EQ(first("x"sv), static_cast<std::size_t>(value64("x", lcutil::detail::processSecret()) & SIZE_MAX));
}

// The secret comes from the operating system, not from the fallback.
TEST(CppHashKeyed, TheSystemGivesRandomBytes) {
    unsigned char bytes[16] = {};
    EXPECT_TRUE(lcutil::detail::systemRandom(bytes, sizeof bytes));
}

}  // namespace
