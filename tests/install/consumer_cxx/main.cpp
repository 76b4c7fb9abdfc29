// SPDX-License-Identifier: MIT
// A C++ consumer of an installed lcUtil through lcUtil.hpp: exits 0 when
// the comparison, the map lookup and the unordered lookup are right.
#include <lcUtil.hpp>

#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

int main() {
    const std::map<std::string, int, lcutil::less> ordered{{"Content-Type", 1}, {"Accept", 2}};
    const std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> unordered{{"Content-Type", 1}};
    const std::string_view probe = "content-type: text/plain";
    const int order = lcutil::compare(probe.substr(0, 2), "A");
    const auto found = ordered.find(probe.substr(0, 12));
    const auto hashed = unordered.find(std::string(probe.substr(0, 12)));
    std::cout << R"(compare("co", "A") = )" << order << ", map " << (found != ordered.end()) << ", unordered_map "
              << (hashed != unordered.end()) << '\n';
    return order == 'C' - 'A' && found != ordered.end() && found->second == 1 && hashed != unordered.end() ? 0 : 1;
}
