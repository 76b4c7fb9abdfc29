// SPDX-License-Identifier: MIT
// A C++ consumer that builds lcUtil from source with add_subdirectory.
#include <lcUtil.h>

#include <iostream>
#include <string>

int main() {
    const std::string lower = "content-type";
    const std::string mixed = "Content-Type";
    const int32_t whole = _VokCompareISOLatin1(lower.c_str(), mixed.c_str());
    const int32_t bounded = _VokNCompareISOLatin1("A", "aB", 2);
    std::cout << "whole " << whole << ", bounded " << bounded << '\n';
    return whole == 0 && bounded == -66 ? 0 : 1;
}
