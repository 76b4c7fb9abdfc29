/* SPDX-License-Identifier: MIT */
/* Compiled once per C standard with strict warnings: the header must stay clean. */
#include <lcUtil.h>

int32_t lcutil_header_check_c(const char* first, const char* second, uint32_t count);

int32_t lcutil_header_check_c(const char* first, const char* second, uint32_t count) {
    return _VokCompareISOLatin1(first, second) + _VokNCompareISOLatin1(first, second, count);
}
