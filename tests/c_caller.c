/* SPDX-License-Identifier: MIT */
/* A C program that calls both comparisons through the public header. */
#include <lcUtil.h>

#include <stdint.h>
#include <stdio.h>

/* Mismatches are counted here instead of stopping the run, so one run reports them all and main
   exits 1. */
static int failures = 0;

static void expect(const char* what, int32_t got, int32_t expected) {
    if (got != expected) {
        fprintf(stderr, "%s: got %ld, expected %ld\n", what, (long)got, (long)expected);
        ++failures;
    }
}

int main(void) {
    /* The terminator decides: 98 is "b" as stored, not folded to 66. */
    expect("\"ab\" vs \"A\"", _VokCompareISOLatin1("ab", "A"), 98);
    /* Folding is to upper case: 95 - 65 = 30. */
    expect("\"_\" vs \"a\"", _VokCompareISOLatin1("_", "a"), 30);
    expect("\"\\xE9\" vs \"A\"", _VokCompareISOLatin1("\xE9", "A"), 168);
    expect("\"abcd\" vs \"ABCE\", 3", _VokNCompareISOLatin1("abcd", "ABCE", 3), 0);
    /* The cast gives 4294967295, so the fourth letters count: 68 - 69. */
    expect("\"abcd\" vs \"ABCE\", -1", _VokNCompareISOLatin1("abcd", "ABCE", (uint32_t)-1), -1);
    expect("null, count 0", _VokNCompareISOLatin1(NULL, NULL, 0), 0);
    return failures == 0 ? 0 : 1;
}
