/* SPDX-License-Identifier: MIT */
/*
 * lcUtil: locale-independent, ASCII case-insensitive comparison of
 * zero-terminated byte strings.
 *
 * Folding: only the 26 bytes 0x61..0x7A ('a'..'z') fold, to 0x41..0x5A
 * ('A'..'Z'). Every other byte, including 0x5B..0x60 ("[\]^_`") and all of
 * 0x80..0xFF (Latin-1 letters too), compares by its own unsigned value. The
 * result never depends on the locale or on the signedness of plain char.
 *
 * Result rule: both strings are walked in step from position 0. The deciding
 * position is the first one where `first` ends, `second` ends, or the folded
 * bytes differ. There, with a and b the bytes of `first` and `second`:
 *
 *   a == 0                  ->  0 - b                (b as stored)
 *   a != 0, b == 0          ->  +a                   (a as stored, unfolded)
 *   fold(a) != fold(b)      ->  fold(a) - fold(b)
 *
 * so the result always lies in -255..+255. Examples:
 *   "ab" vs "A"   -> +98  ('b' as stored, not 'B')
 *   "A"  vs "aB"  -> -66  ('B' as stored in `second`)
 *   "_"  vs "a"   -> +30  (0x5F - 0x41: '_' orders after the letters)
 *   "\xE9" vs "\xC9" -> +32 (Latin-1 letters do not fold)
 *
 * Reads: each string is read one byte at a time, from position 0 up to and
 * including the deciding position, and never beyond it. Nothing is written.
 *
 * Thread safety: no state, no locale, no calls. Both functions are reentrant
 * and may run on any number of threads at once, provided the strings do not
 * change during the call.
 */
#ifndef LCUTIL_H
#define LCUTIL_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): also a C header */

/*
 * The version of this header, which is the version of the library it ships
 * with. LCUTIL_VERSION orders versions as one number, MAJOR * 10000 +
 * MINOR * 100 + PATCH (1.2.3 is 10203), so minor and patch stay below 100:
 *
 *   #if LCUTIL_VERSION >= 10100   (1.1.0 or later)
 *
 * A patch release changes no behaviour, a minor release only adds, and the
 * major number (with the shared library's SONAME) changes when a result
 * value or a signature does.
 */
/* NOLINTBEGIN(cppcoreguidelines-macro-usage): a C header, and #if needs them */
#define LCUTIL_VERSION_MAJOR 1
#define LCUTIL_VERSION_MINOR 2
#define LCUTIL_VERSION_PATCH 0
#define LCUTIL_VERSION (LCUTIL_VERSION_MAJOR * 10000 + LCUTIL_VERSION_MINOR * 100 + LCUTIL_VERSION_PATCH)
/* NOLINTEND(cppcoreguidelines-macro-usage) */

/*
 * LCUTIL_API marks the exported entry points. A static library, and every
 * consumer of one, defines LCUTIL_STATIC (the CMake target and lcUtil.pc do
 * so), which leaves the macro empty.
 */
#if defined(LCUTIL_STATIC)
#define LCUTIL_API
#elif defined(_WIN32)
#if defined(LCUTIL_BUILDING_LIBRARY)
#define LCUTIL_API __declspec(dllexport)
#else
#define LCUTIL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define LCUTIL_API __attribute__((__visibility__("default")))
#else
#define LCUTIL_API
#endif

#if defined(__GNUC__) || defined(__clang__)
#define LCUTIL_PURE __attribute__((__pure__))
#define LCUTIL_NONNULL __attribute__((__nonnull__))
#else
#define LCUTIL_PURE
#define LCUTIL_NONNULL
#endif

#ifdef __cplusplus
#define LCUTIL_NOEXCEPT noexcept
extern "C" {
#else
#define LCUTIL_NOEXCEPT
#endif

/*
 * Compares the whole strings `first` and `second` under the rule above.
 * Both pointers must be valid, and each string readable up to the deciding
 * position.
 */
LCUTIL_API LCUTIL_PURE LCUTIL_NONNULL int32_t _VokCompareISOLatin1(const char* first,
                                                                   const char* second) LCUTIL_NOEXCEPT;

/*
 * Compares at most the first `count` positions under the same rule.
 *
 * `count` is unsigned: every bit pattern is a number of positions, so a
 * caller's -1 means 4294967295 positions. When the first `count` positions
 * all match, the result is 0 and the byte at position `count` is never read.
 * With `count` == 0 nothing is read and the result is 0, so either pointer
 * may then be null or invalid; in every other case both must be valid.
 *
 *   "ab" vs "abc", count 2  -> 0
 *   "ab" vs "abc", count 3  -> -99
 *   "ab" vs "A",   count 1  -> 0;  count 2 -> +98
 */
LCUTIL_API LCUTIL_PURE int32_t _VokNCompareISOLatin1(const char* first, const char* second,
                                                     uint32_t count) LCUTIL_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* LCUTIL_H */
