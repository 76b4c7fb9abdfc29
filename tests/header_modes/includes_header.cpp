// SPDX-License-Identifier: MIT
// Compiled once per C++ standard with strict warnings: the header must stay clean.
#include <lcUtil.h>

#include <string>

int32_t lcutilHeaderCheckCxx(const std::string& first, const std::string& second, uint32_t count);

int32_t lcutilHeaderCheckCxx(const std::string& first, const std::string& second, uint32_t count) {
    static_assert(noexcept(_VokCompareISOLatin1("", "")), "declared noexcept for C++ callers");
    return _VokCompareISOLatin1(first.c_str(), "literal") + _VokNCompareISOLatin1(first.c_str(), second.c_str(), count);
}
