// SPDX-License-Identifier: MIT
// lcutil::hash and lcutil::hash_with_seed: keyed, so that keys built to
// collide in an unkeyed multiply-mix hash get distinct values; the same
// values for a seed on every platform; case variants hash alike.

#include "support/hash_flood_keys.h"

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using namespace std::string_view_literals;
using lcutil::detail::HashSecret;
using lcutil_test::firstWordCancelsLane;
using lcutil_test::lastWordSolved;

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

std::size_t distinctValues(const std::vector<std::string>& keys, const HashSecret& secret) {
    std::set<std::uint64_t> values;
    for (const std::string& key : keys) {
        values.insert(value64(key, secret));
    }
    return values.size();
}

TEST(CppHashKeyed, ConstructedKeysGetDistinctValues) {
    const std::vector<std::string> constructions[] = {firstWordCancelsLane(2000), lastWordSolved(2000)};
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
    std::vector<std::string> keys = firstWordCancelsLane(2000);
    const std::vector<std::string> more = lastWordSolved(2000);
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
        {0x0U, "a"sv, 0xCE53B30CA5E25681U},
        {0x1U, "Content-Type"sv, 0x4BB8986BF05716EDU},
        {0x2U, "x-forwarded-for"sv, 0xBEB3DBD59FB4B9A6U},
        {0x3U, "0123456789abcdef"sv, 0x505781EF02FCBDF4U},
        {0x4U, "The quick brown fox jumps over"sv, 0x703A1AC21A81E07AU},
        {0x5U, "\xE9t\xE9\0\xFF"sv, 0x22A48E5DCDF69E75U},
        {0xFFFFFFFFFFFFFFFFU, "ACCEPT-ENCODING, ACCEPT-LANGUAGE AND ACCEPT-CHARSET"sv, 0xE3939C66D2E548CAU},
        {0x6U, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"sv, 0xD71FA923C6FC5B5AU},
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

// Every object of a process hashes alike, copies included, and so do case
// variants; hash_with_seed objects of one seed agree too.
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
