/* SPDX-License-Identifier: MIT */
/* The C example of README.md: both comparisons through lcUtil.h. */
#include <lcUtil.h>
#include <stdio.h>

int main(void) {
    printf("%d\n", _VokCompareISOLatin1("Makefile", "makefile")); /*  0 */
    printf("%d\n", _VokCompareISOLatin1("_build", "zlib"));       /* +5: '_' after 'Z' */
    printf("%d\n", _VokNCompareISOLatin1("abcd", "ABCE", 3));     /*  0: 3 positions */
    return 0;
}
