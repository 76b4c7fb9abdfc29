// SPDX-License-Identifier: MIT
// Lookups with lcUtil's transparent function objects copy no key: this
// binary replaces the global operator new and counts its calls around each
// lookup. Built twice: in C++17 (ordered containers) and in C++20, where
// unordered containers gain heterogeneous find.

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

std::atomic<long> allocations{0};

// A replacement operator new is built on malloc and its operator delete on
// free, so the checks against manual memory management do not apply here.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

// The replacements: every allocation of the process is counted.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

// One suite name per language mode, so the two binaries' tests differ.
#if __cplusplus >= 202002L
#define LOOKUP_SUITE LookupAllocationsCxx20
#else
#define LOOKUP_SUITE LookupAllocationsCxx17
#endif

// Keys longer than any small-string buffer, so a temporary std::string
// would have to allocate.
const char* const kKeys[] = {
    "Content-Type-Of-The-Request-Body",
    "x-forwarded-for-the-original-client",
    "Accept-Encoding-Preferred-By-Clients",
};
constexpr const char* kMixedCaseProbe = "CONTENT-TYPE-of-the-request-BODY";
constexpr const char* kAbsentProbe = "content-type-of-the-request-bodz";

// Calls of operator new made by `lookup`.
template <typename Lookup>
long allocationsDuring(Lookup lookup) {
    const long before = allocations.load();
    lookup();
    return allocations.load() - before;
}

TEST(LOOKUP_SUITE, TheCounterSeesATemporaryString) {
    // A lookup that builds a std::string key, as a non-transparent
    // comparator makes the container do.
    const std::map<std::string, int> plain{{kKeys[0], 1}};
    long found = 0;
    EXPECT_GE(allocationsDuring([&] { found = static_cast<long>(plain.count(kKeys[0])); }), 1);
    EXPECT_EQ(found, 1);
}

TEST(LOOKUP_SUITE, MapAndSetFindViewsAndPointersWithoutAllocating) {
    std::map<std::string, int, lcutil::less> map;
    std::set<std::string, lcutil::less> set;
    std::multimap<std::string, int, lcutil::less> multimap;
    for (const char* key : kKeys) {
        map.emplace(key, 1);
        set.emplace(key);
        multimap.emplace(key, 2);
    }
    const std::string_view viewProbe = kMixedCaseProbe;
    const char* const pointerProbe = kMixedCaseProbe;
    bool allFound = false;
    bool noneFound = false;
    const long count = allocationsDuring([&] {
        allFound = map.find(viewProbe) != map.end() && map.find(pointerProbe) != map.end() &&
                   set.find(viewProbe) != set.end() && set.find(pointerProbe) != set.end() &&
                   map.lower_bound(viewProbe) != map.end() &&
                   multimap.equal_range(pointerProbe).first != multimap.end();
        noneFound = map.find(std::string_view(kAbsentProbe)) == map.end() && set.find(kAbsentProbe) == set.end();
    });
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(allFound);
    EXPECT_TRUE(noneFound);
}

TEST(LOOKUP_SUITE, SetOfPointersUsesTheTerminatedForm) {
    const std::set<const char*, lcutil::less> set(std::begin(kKeys), std::end(kKeys));
    bool found = false;
    EXPECT_EQ(allocationsDuring(
                  [&] { found = set.find(kMixedCaseProbe) != set.end() && set.find(kAbsentProbe) == set.end(); }),
              0);
    EXPECT_TRUE(found);
}

#if defined(__cpp_lib_generic_unordered_lookup)
TEST(LOOKUP_SUITE, UnorderedMapAndSetFindViewsWithoutAllocating) {
    std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> map;
    std::unordered_set<std::string, lcutil::hash, lcutil::equal_to> set;
    for (const char* key : kKeys) {
        map.emplace(key, 1);
        set.emplace(key);
    }
    const std::string_view viewProbe = kMixedCaseProbe;
    bool found = false;
    const long count = allocationsDuring([&] {
        found = map.find(viewProbe) != map.end() && set.find(viewProbe) != set.end() &&
                map.equal_range(viewProbe).first != map.end() &&
                map.find(std::string_view(kAbsentProbe)) == map.end() && set.contains(viewProbe);
    });
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(found);
}
#elif __cplusplus >= 202002L
TEST(LOOKUP_SUITE, UnorderedMapAndSetFindViewsWithoutAllocating) {
    GTEST_SKIP() << "this standard library has no heterogeneous lookup in unordered containers";
}
#endif

}  // namespace
