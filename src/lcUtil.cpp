// SPDX-License-Identifier: MIT
// The two comparisons walk both strings in one forward pass, one byte of each
// per position, and stop at the deciding position. Nothing here calls out,
// keeps state or consults a table: folding is a range test on the byte value.
//
// Contract kept by every line below:
// - a position is read only after every earlier position has matched, so no
//   byte past the deciding position is read, and the bounded form never reads
//   the byte at position `count`;
// - each byte is read once: a step loads its two bytes into locals and every
//   later test uses those;
// - every byte is read as an unsigned value 0..255, whatever plain char is;
// - the result is exact: 0 - b where `first` ends, +a where only `second`
//   ends (both as stored), fold(a) - fold(b) where the folded bytes differ.
//
// Shape of the walk. Positions go in blocks of kBlock = 32. A block is three
// straight-line chains of 32 steps, unrolled, each step reading at a fixed
// offset from the block's origin, each byte once, into a and b:
// - the equal chain: per position two loads, a compare and a terminator
//   test (six instructions). At the first bytes that differ it hops, with
//   both bytes, to the pair chain's test of the same position;
// - the pair chain: per position two loads, an xor that must give the case
//   bit alone, and one range test proving the pair a letter (nine
//   instructions). Equal bytes there hop to the fold chain's test of the
//   same position; a terminator or any other difference decides;
// - the fold chain: per position two loads and three tests, each false only
//   where the walk decides (twelve instructions): the xor of the bytes is 0
//   or the case bit, the first byte is not the terminator, and a case pair
//   is a letter (foldedMatch). No branch in it depends on which bytes differ
//   in case, so text whose case is mixed at random ("content-type" against
//   "Content-Type", or letters flipped at random) costs no mispredicted
//   branch per position; the walk stays in it to the end.
// Same-case text thus runs in the equal chain, text whose case differs at
// every letter in the pair chain, and mixed text in the fold chain, with no
// taken branch per position in any; each chain ends a block by moving the
// two pointers on by 32. A block of the equal or pair chain is followed by
// one that starts in the equal chain, one of the fold chain by the fold
// chain again. Hops, terminators and decisions leave the chains sideways.
//
// The first kShortCount = 4 positions are read in straight steps, each with
// a decision of its own, for the many calls that decide in their first bytes
// (a table lookup mostly decides at position 0) and the common short counts:
// - the whole form (LCUTIL_WHOLE_LEAD_STEP) reads positions 0 to 3 of its
//   first block, whose origin is the start of each string. Differing bytes
//   decide in line, a case pair goes on in the pair chain at the next step,
//   equal bytes go on to the next straight step, and after position 3 the
//   walk goes on in the equal chain;
// - the bounded form at counts 1 to 4 (LCUTIL_COUNTED_STEP, shortCount)
//   tests a case pair in line and the count after each step;
// - longer counts run four straight steps (LCUTIL_SHORT_STEP), then go on
//   from position 4 in blocks, counted in blocks, never positions: the
//   n = count - 4 positions left are (n - 1) / 32 whole blocks after a first
//   block entered at the step where exactly the remaining 1..32 positions
//   are left. That first block's origin lies `depth` bytes before position
//   4 of each string, and its steps before `depth` are never run, so every
//   byte read is a real position and the last one read is at most position
//   count - 1. The arithmetic is done once, in std::size_t, so no count up
//   to 2^32 - 1 overflows. The entry is a switch, built without a jump
//   table (src/CMakeLists.txt): the module consults no table at all.
//
// The GCC and clang code is shaped with branch hints and empty asm
// statements that emit nothing (see each helper); the callgrind counts in
// bench/report guard the shape.

#include <cstddef>
#include <cstdint>

#include "lcUtil.h"

// Branch hints: `condition` is expected to be `expected`, or to hold. Macros,
// because GCC drops a hint when it passes through a function.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if defined(__GNUC__) || defined(__clang__)
#define LCUTIL_EXPECT(condition, expected) __builtin_expect(static_cast<long>(condition), static_cast<long>(expected))
#else
#define LCUTIL_EXPECT(condition, expected) (condition)
#endif
#define LCUTIL_LIKELY(condition) LCUTIL_EXPECT(condition, true)
// NOLINTEND(cppcoreguidelines-macro-usage)

#if defined(__GNUC__) || defined(__clang__)
// Marks a label that only some expansions of a step macro jump to.
#define LCUTIL_MAY_BE_UNUSED __attribute__((__unused__))
#else
#define LCUTIL_MAY_BE_UNUSED
#endif

#if defined(__GNUC__) || defined(__clang__)
// clang declines to inline the helpers of a 32-step walk unless told.
#define LCUTIL_INLINE inline __attribute__((__always_inline__))
#else
#define LCUTIL_INLINE inline
#endif

namespace {

using Byte = unsigned char;
using Index = std::size_t;

constexpr unsigned kCaseBit = 0x20U;
constexpr unsigned kLowerA = 0x61U;
constexpr unsigned kUpperA = 0x41U;
constexpr unsigned kLetterCount = 26U;
constexpr Index kBlock = 32;  // positions per block: the steps of one chain
static_assert(kBlock == 32, "LCUTIL_EACH_STEP below repeats a step 32 times");
constexpr std::uint32_t kShortCount = 4;  // straight steps of the bounded form: LCUTIL_EACH_SHORT_STEP

// Reads the byte at `at` as a value 0..255, whatever the signedness of char.
LCUTIL_INLINE unsigned byteAt(const char* at) noexcept {
    return static_cast<Byte>(*at);
}

// 'a'..'z' -> 'A'..'Z'; every other byte maps to itself.
constexpr unsigned fold(unsigned byte) noexcept {
    return byte - kLowerA < kLetterCount ? byte - kCaseBit : byte;
}

// True when a and b, already known to differ in the case bit alone, are one
// letter in both cases: then a + b is twice the upper-case form plus 0x20,
// and the form is a letter exactly when that sum lies in the range below.
constexpr bool caseBitPairIsLetter(unsigned a, unsigned b) noexcept {
    return a + b - (2U * kUpperA + kCaseBit) <= 2U * (kLetterCount - 1U);
}

// Result at the deciding position: the bytes differ and do not fold
// together, or both are the terminator (then 0 - 0). Forced inline, so
// that the module calls nothing, not even a part of itself GCC splits off.
LCUTIL_INLINE constexpr std::int32_t decide(unsigned a, unsigned b) noexcept {
    if (a == 0U) {
        return -static_cast<std::int32_t>(b);
    }
    if (b == 0U) {
        return static_cast<std::int32_t>(a);
    }
    return static_cast<std::int32_t>(fold(a)) - static_cast<std::int32_t>(fold(b));
}

// Tells GCC that `value` may change here. It emits no instruction; it stops
// GCC from copying bytes on the hot paths, at every step, for the benefit of
// the one step that decides. clang needs no such help, and its code gets
// longer with it.
LCUTIL_INLINE void keepOffHotPath(unsigned& value) noexcept {
#if defined(__GNUC__) && !defined(__clang__)
    __asm__("" : "+r"(value));
#else
    static_cast<void>(value);
#endif
}

// Keeps the letter test after the case-bit test it depends on: clang would
// otherwise compute it ahead of that branch, at every step of the pair chain.
// It emits no instruction.
LCUTIL_INLINE void testedFirst(unsigned& value) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __asm__("" : "+r"(value));
#else
    static_cast<void>(value);
#endif
}

// Holds both bytes of a position as full-width values in registers. It emits
// no instruction; clang would otherwise compare bytes in 8-bit registers in
// one chain and widen them again where a hop joins the other.
LCUTIL_INLINE void settle(unsigned& a, unsigned& b) noexcept {
#if defined(__clang__)
    __asm__("" : "+r"(a), "+r"(b));
#else
    static_cast<void>(a);
    static_cast<void>(b);
#endif
}

// The pair chain's test on the bytes a and b of one position: true when
// they are one letter in its two cases.
LCUTIL_INLINE bool sameLetter(unsigned& a, unsigned b) noexcept {
    keepOffHotPath(a);  // GCC: no copy of `a` in the equal chain, which hops here
    if (!LCUTIL_LIKELY((a ^ b) == kCaseBit)) {
        return false;
    }
    testedFirst(a);
    return LCUTIL_LIKELY(caseBitPairIsLetter(a, b));
}

// The fold chain's test: true when a and b fold to the same byte and are not
// the terminator. Its three tests are each false only where the walk
// decides, so none depends on which bytes differ in case:
// - a ^ b is 0 or the case bit;
// - a is not the terminator (then neither is b);
// - where a ^ b is the case bit, a + b - (2 * 'A' + 0x20) lies in 0..50, the
//   two are a letter in its two cases (caseBitPairIsLetter). The product
//   with a ^ b, 0 or 0x20, makes that test pass on equal bytes without a
//   branch of its own: a difference below the range wraps to a large value.
LCUTIL_INLINE bool foldedMatch(unsigned a, unsigned b) noexcept {
    const unsigned difference = a ^ b;
    constexpr unsigned kLetterSpan = 2U * (kLetterCount - 1U);
    return LCUTIL_LIKELY((difference & ~kCaseBit) == 0U) && LCUTIL_LIKELY(a != 0U) &&
           LCUTIL_LIKELY((a + b - (2U * kUpperA + kCaseBit)) * difference <= kLetterSpan * kCaseBit);
}

// The address `depth` bytes before `at`, as a chain's origin: the chain reads
// only its steps from `depth` on, so every byte read lies at or after `at`.
// Integer arithmetic, because a pointer before a string is not one C++ can
// form.
LCUTIL_INLINE const char* before(const char* at, Index depth) noexcept {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(at) - depth);
}

// The walk itself, shared by both entry points. Without kBounded it starts
// at step 0 of a block whose origin is the start of each string, its steps
// 0 to 3 in straight steps, and ends only where it decides. With kBounded it
// first runs the kShortCount straight steps, then goes on from position 4 at
// step `depth` of a block whose origin is `depth` bytes before position 4 of
// each string, so its first read there is position 4; it runs `blocks`
// blocks (the first one included) and the result is 0 when they all match.
//
// Each chain is one step macro repeated kBlock times by LCUTIL_EACH_STEP:
// step k of the equal chain under the label equal_k, its test under
// equalTest_k, and step k of the pair chain under pairStep_k, where the
// whole form's straight steps go on, its test under pairTest_k; a hop lands
// on a test with the bytes already read. After step 31 of either chain
// comes its block end. The 64 steps
// make a long function with many branches, by design.
// NOLINTBEGIN(cppcoreguidelines-avoid-goto,cppcoreguidelines-macro-usage,hicpp-avoid-goto,readability-function-cognitive-complexity,readability-function-size)
// Each step reads the two bytes of its position once, into a and b; a hop
// takes them along to the other chain's test of the same position: from
// the equal chain where they differ, from the pair chain where they are
// equal and not the terminator.
#define LCUTIL_EQUAL_STEP(label, k)           \
    equal_##label : a = byteAt(first + (k));  \
    b = byteAt(second + (k));                 \
    settle(a, b);                             \
    if (!LCUTIL_LIKELY(a == b)) {             \
        goto pairTest_##label;                \
    }                                         \
    if (!LCUTIL_LIKELY(a != 0U)) {            \
        return 0; /* both strings end here */ \
    }

#define LCUTIL_PAIR_STEP(label, k)                             \
    pairStep_##label : LCUTIL_MAY_BE_UNUSED;                   \
    a = byteAt(first + (k));                                   \
    b = byteAt(second + (k));                                  \
    settle(a, b);                                              \
    pairTest_##label : if (!LCUTIL_LIKELY(sameLetter(a, b))) { \
        if (!LCUTIL_LIKELY(a == b && a != 0U)) {               \
            keepOffHotPath(b);                                 \
            return decide(a, b);                               \
        }                                                      \
        keepOffHotPath(a);                                     \
        goto foldTest_##label;                                 \
    }

#define LCUTIL_FOLD_STEP(label, k)                              \
    foldStep_##label : LCUTIL_MAY_BE_UNUSED;                    \
    a = byteAt(first + (k));                                    \
    b = byteAt(second + (k));                                   \
    settle(a, b);                                               \
    foldTest_##label : if (!LCUTIL_LIKELY(foldedMatch(a, b))) { \
        keepOffHotPath(b);                                      \
        return decide(a, b);                                    \
    }

#define LCUTIL_ENTER_AT(label, k) \
    case k:                       \
        goto equal_##label;

// Applies STEP(label, k) to the kBlock steps k = 0..31 in order; `label`
// is k as two octal digits, for the names of the jump targets.
// clang-format off
#define LCUTIL_EIGHT_STEPS(STEP, d)                                                  \
    STEP(d##0, (d) * 8 + 0) STEP(d##1, (d) * 8 + 1) STEP(d##2, (d) * 8 + 2)          \
    STEP(d##3, (d) * 8 + 3) STEP(d##4, (d) * 8 + 4) STEP(d##5, (d) * 8 + 5)          \
    STEP(d##6, (d) * 8 + 6) STEP(d##7, (d) * 8 + 7)
#define LCUTIL_EACH_STEP(STEP)                                                       \
    LCUTIL_EIGHT_STEPS(STEP, 0) LCUTIL_EIGHT_STEPS(STEP, 1)                          \
    LCUTIL_EIGHT_STEPS(STEP, 2) LCUTIL_EIGHT_STEPS(STEP, 3)
// clang-format on

// The bounded form's straight step at counts above 4: the tests of an equal
// step, then those of a pair step where the bytes differ, and a case pair
// goes on to the next straight step. At position 0 differing bytes are
// hinted to decide: there they are mostly two letters of a key and another
// in a table, more often than one letter in two cases.
#define LCUTIL_SHORT_STEP(k)                                 \
    a = byteAt(first + (k));                                 \
    b = byteAt(second + (k));                                \
    if (LCUTIL_LIKELY(a == b)) {                             \
        if (!LCUTIL_LIKELY(a != 0U)) {                       \
            return 0; /* both strings end here */            \
        }                                                    \
    } else if (!LCUTIL_EXPECT(sameLetter(a, b), (k) != 0)) { \
        keepOffHotPath(b);                                   \
        return decide(a, b);                                 \
    }
// The whole form's straight step at position k, step k of its first block.
// Differing bytes decide in line, and only a case pair leaves it, for the
// pair chain at step `next`: a lookup's calls mostly decide in their first
// bytes. At position 0 it is equal bytes that leave the line, since a key
// differs at once from most of the entries of a table.
#define LCUTIL_WHOLE_LEAD_STEP(k, next)                     \
    a = byteAt(first + (k));                                \
    b = byteAt(second + (k));                               \
    if (LCUTIL_EXPECT(a == b, (k) != 0)) {                  \
        if (!LCUTIL_LIKELY(a != 0U)) {                      \
            return 0; /* both strings end here */           \
        }                                                   \
    } else {                                                \
        keepOffHotPath(a);                                  \
        if (LCUTIL_EXPECT((a ^ b) == kCaseBit, false)) {    \
            testedFirst(a);                                 \
            if (LCUTIL_LIKELY(caseBitPairIsLetter(a, b))) { \
                goto pairStep_##next;                       \
            }                                               \
        }                                                   \
        keepOffHotPath(b);                                  \
        return decide(a, b);                                \
    }
// A step of the bounded form at a count of 1 to 4, then one test of the
// count. Here the pair test lies in line and equal bytes jump over it.
#define LCUTIL_COUNTED_STEP(k)                        \
    a = byteAt(first + (k));                          \
    b = byteAt(second + (k));                         \
    if (a != b && !LCUTIL_LIKELY(sameLetter(a, b))) { \
        keepOffHotPath(b);                            \
        return decide(a, b);                          \
    }                                                 \
    if (!LCUTIL_LIKELY(a != 0U)) {                    \
        return 0; /* both strings end here */         \
    }                                                 \
    if (count == (k) + 1U) {                          \
        return 0; /* the count is used up */          \
    }
#define LCUTIL_EACH_SHORT_STEP(STEP) STEP(0) STEP(1) STEP(2) STEP(3)

template <bool kBounded>
LCUTIL_INLINE std::int32_t walk(const char* first, const char* second, Index depth, Index blocks) noexcept {
    unsigned a = 0;
    unsigned b = 0;
    if (!kBounded) {
        LCUTIL_WHOLE_LEAD_STEP(0, 01)
        LCUTIL_WHOLE_LEAD_STEP(1, 02)
        LCUTIL_WHOLE_LEAD_STEP(2, 03)
        LCUTIL_WHOLE_LEAD_STEP(3, 04)
        goto equal_04;
    }
    LCUTIL_EACH_SHORT_STEP(LCUTIL_SHORT_STEP)
    first += kShortCount;
    second += kShortCount;
    first = before(first, depth);
    second = before(second, depth);
    switch (depth) {
        LCUTIL_EACH_STEP(LCUTIL_ENTER_AT)
        default:
            goto equal_00;
    }

    LCUTIL_EACH_STEP(LCUTIL_EQUAL_STEP)
    // block end of the equal chain
    if (kBounded && --blocks == 0) {
        return 0;  // the last block matched
    }
    first += kBlock;
    second += kBlock;
    goto equal_00;

    LCUTIL_EACH_STEP(LCUTIL_PAIR_STEP)
    // block end of the pair chain: the next block starts in the equal chain
    if (kBounded && --blocks == 0) {
        return 0;
    }
    first += kBlock;
    second += kBlock;
    goto equal_00;

    LCUTIL_EACH_STEP(LCUTIL_FOLD_STEP)
    // block end of the fold chain: the walk stays in it to the end
    if (kBounded && --blocks == 0) {
        return 0;
    }
    first += kBlock;
    second += kBlock;
    goto foldStep_00;
}

// The bounded form at a count of 1 to kShortCount: its own steps, with no
// entry arithmetic and no switch. The last step's count test always holds.
LCUTIL_INLINE std::int32_t shortCount(const char* first, const char* second, std::uint32_t count) noexcept {
    unsigned a = 0;
    unsigned b = 0;
    LCUTIL_EACH_SHORT_STEP(LCUTIL_COUNTED_STEP)
    return 0;
}

#undef LCUTIL_EACH_STEP
#undef LCUTIL_EACH_SHORT_STEP
#undef LCUTIL_COUNTED_STEP
#undef LCUTIL_SHORT_STEP
#undef LCUTIL_WHOLE_LEAD_STEP
#undef LCUTIL_EIGHT_STEPS
#undef LCUTIL_ENTER_AT
#undef LCUTIL_PAIR_STEP
#undef LCUTIL_FOLD_STEP
#undef LCUTIL_EQUAL_STEP
// NOLINTEND(cppcoreguidelines-avoid-goto,cppcoreguidelines-macro-usage,hicpp-avoid-goto,readability-function-cognitive-complexity,readability-function-size)

}  // namespace

extern "C" std::int32_t _VokCompareISOLatin1(const char* first, const char* second) noexcept {
    return walk<false>(first, second, 0, 0);
}

extern "C" std::int32_t _VokNCompareISOLatin1(const char* first, const char* second, std::uint32_t count) noexcept {
    if (count == 0U) {
        return 0;
    }
    if (count <= kShortCount) {
        return shortCount(first, second, count);
    }
    // Computed once, in Index so that nothing overflows near 2^32: the depth
    // that leaves 1..kBlock of the positions after the first four in the
    // first block, and the number of blocks.
    const Index last = Index{count} - kShortCount - 1U;
    return walk<true>(first, second, kBlock - 1U - last % kBlock, last / kBlock + 1U);
}
