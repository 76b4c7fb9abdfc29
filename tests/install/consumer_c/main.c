/* SPDX-License-Identifier: MIT */
/*
 * A C consumer of an installed lcUtil: exits 0 when two results are right.
 * It compiles only when the installed header states the version the build
 * passes in (LCUTIL_EXPECTED_MAJOR, _MINOR, _PATCH: the CMake package's or
 * lcUtil.pc's).
 */
#include <lcUtil.h>

#include <stdio.h>

#if !defined(LCUTIL_EXPECTED_MAJOR) || !defined(LCUTIL_EXPECTED_MINOR) || !defined(LCUTIL_EXPECTED_PATCH)
#error "build with -DLCUTIL_EXPECTED_MAJOR=... -DLCUTIL_EXPECTED_MINOR=... -DLCUTIL_EXPECTED_PATCH=..."
#endif
#if LCUTIL_VERSION_MAJOR != LCUTIL_EXPECTED_MAJOR || LCUTIL_VERSION_MINOR != LCUTIL_EXPECTED_MINOR || \
    LCUTIL_VERSION_PATCH != LCUTIL_EXPECTED_PATCH
#error "the installed lcUtil.h states another version than the package"
#endif
#if LCUTIL_VERSION != LCUTIL_EXPECTED_MAJOR * 10000 + LCUTIL_EXPECTED_MINOR * 100 + LCUTIL_EXPECTED_PATCH
#error "LCUTIL_VERSION is not MAJOR * 10000 + MINOR * 100 + PATCH"
#endif

int main(void) {
    const int32_t whole = _VokCompareISOLatin1("ab", "A");
    const int32_t bounded = _VokNCompareISOLatin1("abcd", "ABCE", 3);
    printf("_VokCompareISOLatin1(\"ab\", \"A\") = %ld\n", (long)whole);
    printf("_VokNCompareISOLatin1(\"abcd\", \"ABCE\", 3) = %ld\n", (long)bounded);
    printf("lcUtil.h states version %d.%d.%d (LCUTIL_VERSION %ld)\n", LCUTIL_VERSION_MAJOR, LCUTIL_VERSION_MINOR,
           LCUTIL_VERSION_PATCH, (long)LCUTIL_VERSION);
    return whole == 98 && bounded == 0 ? 0 : 1;
}
