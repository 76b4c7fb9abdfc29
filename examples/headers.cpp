// SPDX-License-Identifier: MIT
// The C++ example of README.md: header names in a std::map and a
// std::unordered_map that ignore the case of a-z, and lcutil::compare.
#include <lcUtil.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

int main() {
    // lcutil::less is transparent: find takes the view as it is, no std::string is made.
    const std::map<std::string, int, lcutil::less> headers{{"Content-Type", 1}};
    const auto found = headers.find(std::string_view("content-type"));
    if (found != headers.end()) {
        std::printf("map: content-type -> %s = %d\n", found->first.c_str(), found->second);
    }

    std::printf("compare(\"ab\", \"A\") = %d\n", lcutil::compare("ab", "A"));  // 98, as _VokCompareISOLatin1

    // lcutil::hash agrees with lcutil::equal_to: keys equal but for case hash alike.
    const std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> lengths{{"Content-Length", 2}};
    const auto length = lengths.find("CONTENT-LENGTH");
    if (length != lengths.end()) {
        std::printf("unordered_map: CONTENT-LENGTH -> %s = %d\n", length->first.c_str(), length->second);
    }
    return 0;
}
