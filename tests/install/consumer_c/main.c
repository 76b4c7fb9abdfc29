/* A C consumer of an installed lcUtil: exits 0 when two results are right. */
#include <lcUtil.h>

#include <stdio.h>

int main(void) {
    const int32_t whole = _VokCompareISOLatin1("ab", "A");
    const int32_t bounded = _VokNCompareISOLatin1("abcd", "ABCE", 3);
    printf("_VokCompareISOLatin1(\"ab\", \"A\") = %ld\n", (long)whole);
    printf("_VokNCompareISOLatin1(\"abcd\", \"ABCE\", 3) = %ld\n", (long)bounded);
    return whole == 98 && bounded == 0 ? 0 : 1;
}
