// SPDX-License-Identifier: MIT
// Compiled in C++17 and C++20 with strict warnings: lcUtil.hpp must stay
// clean, every inline function instantiated.
#include <lcUtil.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// Passes strings, views and literals to the comparison, equality, ordering, hash and search
// functions, then mixes their results into one return value so that none goes unused.
std::size_t lcutilHppCheck(const std::string& first, std::string_view second);

std::size_t lcutilHppCheck(const std::string& first, std::string_view second) {
    // The operand of noexcept is never evaluated, so these checks cost nothing at run time.
    static_assert(noexcept(lcutil::compare(std::string_view(), std::string_view())), "compare is noexcept");
    static_assert(noexcept(lcutil::hash{}(std::string_view())), "hash is noexcept");
    const int order = lcutil::compare(first, second) + lcutil::compare(first.c_str(), "literal");
    const bool same = lcutil::equal(first, second) && lcutil::equal_to{}(first, second);
    const bool before = lcutil::less{}(first, second) || lcutil::less{}("a", "b");
    static_assert(noexcept(lcutil::find(std::string_view(), std::string_view())), "find is noexcept");
    const bool found =
        lcutil::contains(first, second) && lcutil::starts_with(first, second) && lcutil::ends_with(first, second);
    // A negative order wraps on the cast, as does the sum if find returns npos; unsigned
    // arithmetic defines both.
    return lcutil::hash{}(first) + static_cast<std::size_t>(order) + (same ? 1U : 0U) + (before ? 2U : 0U) +
           (found ? 4U : 0U) + lcutil::find(first, second, 1);
}
