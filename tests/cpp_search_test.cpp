// SPDX-License-Identifier: MIT
// lcUtil.hpp's search: starts_with, ends_with, find and contains against a
// model that folds both views and asks std::string_view. Needles of 0 to 40
// bytes at every alignment, found at the first and the last window and in
// texts full of near misses; bytes that differ from a letter by 0x20 only
// (`@` and a backquote, `[` and `{`, `^` and `~`, 0xC1 and 0xE1); views
// that end at an inaccessible page, or before bytes that would complete a
// match if they were read; texts where every window is a candidate.

#include "support/guarded_memory.h"
#include "support/search_model.h"

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One suite name per build of this file: the platform's code, and the word
// code every platform without vectors runs (LCUTIL_SEARCH_PORTABLE).
#if defined(LCUTIL_SEARCH_PORTABLE)
#define SEARCH_SUITE CppSearchPortable
#else
#define SEARCH_SUITE CppSearch
#endif

using namespace std::string_view_literals;
using lcutil_test::GuardedMemory;
using lcutil_test::modelEndsWith;
using lcutil_test::modelFind;
using lcutil_test::modelStartsWith;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kMaxNeedle = 40;

// Letters of both cases next to the bytes that differ from one by 0x20
// only, zero bytes and bytes from 0x80 on.
constexpr std::string_view kAlphabet = "aZ@`[{^~_\x7F\xC1\xE1\x80\xFFq0M\0z"sv;

// A needle of `size` bytes drawn from kAlphabet, varied by `seed`.
std::string makeNeedle(std::size_t size, std::size_t seed) {
    std::string needle;
    for (std::size_t i = 0; i < size; ++i) {
        needle += kAlphabet[(seed * 7 + i * 5 + i * i) % kAlphabet.size()];
    }
    return needle;
}

// The needle as a text would hold it: every letter in the other case.
std::string flipCase(std::string_view bytes) {
    std::string flipped(bytes);
    for (char& byte : flipped) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value | 0x20U) - 0x61U < 26U) {
            byte = static_cast<char>(value ^ 0x20U);
        }
    }
    return flipped;
}

// The needle with each byte that is not a letter moved by 0x20 and letters
// kept: the same under |0x20, different under lcUtil's fold.
std::string nearFold(std::string_view bytes) {
    std::string shifted(bytes);
    for (char& byte : shifted) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value | 0x20U) - 0x61U >= 26U) {
            byte = static_cast<char>(value ^ 0x20U);
        }
    }
    return shifted;
}

// `size` bytes of near misses: the needle (in the other case) with a middle
// byte wrong, or with its bytes that are not letters moved by 0x20, so that
// candidate filters fire and the full comparison decides.
std::string nearMisses(std::string_view needle, std::size_t size) {
    std::string text;
    const std::string flipped = flipCase(needle);
    std::string wrongMiddle = flipped;
    if (!wrongMiddle.empty()) {
        wrongMiddle.insert(wrongMiddle.size() / 2, needle.size() > 2 ? 0 : 1, '\x01');
        wrongMiddle[wrongMiddle.size() / 2] = '\x01';
    }
    const std::string shifted = nearFold(flipped);
    while (text.size() < size) {
        text += wrongMiddle;
        if (shifted != flipped && flipped.size() > 1) {
            text += shifted;
        }
        text +=
            "\xE1"
            "b~";
    }
    text.resize(size);
    return text;
}

// Where every function agrees with the model for this text and needle, each
// `from` included; reports the case if not.
void expectAllAgree(std::string_view text, std::string_view needle) {
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
        ASSERT_EQ(lcutil::find(text, needle, from), modelFind(text, needle, from))
            << "text size " << text.size() << ", needle size " << needle.size() << ", from " << from;
    }
    EXPECT_EQ(lcutil::contains(text, needle), modelFind(text, needle) != npos);
    EXPECT_EQ(lcutil::starts_with(text, needle), modelStartsWith(text, needle));
    EXPECT_EQ(lcutil::ends_with(text, needle), modelEndsWith(text, needle));
}

TEST(SEARCH_SUITE, EmptyNeedleAndFromFollowStringView) {
    struct Case {
        std::string_view text;
        std::string_view needle;
        std::size_t from;
    };
    const Case cases[] = {
        {""sv, ""sv, 0},       {""sv, ""sv, 1},        {"abc"sv, ""sv, 0},  {"abc"sv, ""sv, 3},
        {"abc"sv, ""sv, 4},    {"abc"sv, "C"sv, 2},    {"abc"sv, "C"sv, 3}, {"abc"sv, "abcd"sv, 0},
        {"abc"sv, "ABC"sv, 1}, {"abc"sv, "A"sv, npos}, {""sv, "a"sv, 0},    {"aaa"sv, "AA"sv, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lcutil::find(c.text, c.needle, c.from), modelFind(c.text, c.needle, c.from))
            << '"' << c.text << "\" \"" << c.needle << "\" " << c.from;
    }
    EXPECT_TRUE(lcutil::contains(""sv, ""sv));
    EXPECT_TRUE(lcutil::starts_with(""sv, ""sv));
    EXPECT_TRUE(lcutil::ends_with("x"sv, ""sv));
    EXPECT_FALSE(lcutil::starts_with("ab"sv, "abc"sv));
    EXPECT_FALSE(lcutil::ends_with("bc"sv, "abc"sv));
}

// Only a-z fold: a byte 0x20 away from a letter's case, or from itself, is
// another byte.
TEST(SEARCH_SUITE, FoldsOnlyLetters) {
    struct Case {
        std::string_view text;
        std::string_view needle;
        std::size_t expected;
    };
    const Case cases[] = {
        {"Content-Type: CHUNKED"sv, "chunked"sv, 14},
        {"@"sv, "`"sv, npos},
        {"`"sv, "@"sv, npos},
        {"[{"sv, "{"sv, 1},
        {"^"sv, "~"sv, npos},
        {"x\xC1y"sv, "\xE1"sv, npos},
        {"x\xC1y\xE1"sv, "\xE1"sv, 3},
        {"a@b`c"sv, "A`"sv, npos},
        {"a@b`c"sv, "B`"sv, 2},
        {"ZZ[z{"sv, "z{"sv, 3},
        {"~^~^^"sv, "^^"sv, 3},
        {"\xFF\xDF\xFF"sv, "\xDF"sv, 1},
        {"a\0b\0B"sv, "\0b"sv, 1},
        {"a b"sv, "\0"sv, npos},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lcutil::find(c.text, c.needle), c.expected) << '"' << c.text << "\" \"" << c.needle << '"';
        EXPECT_EQ(lcutil::find(c.text, c.needle), modelFind(c.text, c.needle));
    }
    EXPECT_TRUE(lcutil::starts_with("/Usr/Share/doc"sv, "/usr/share"sv));
    EXPECT_FALSE(lcutil::starts_with("@bc"sv, "`BC"sv));
    EXPECT_TRUE(lcutil::ends_with("Transfer-Encoding: chunked"sv, "CHUNKED"sv));
    EXPECT_FALSE(lcutil::ends_with("x[y]"sv, "{y]"sv));
}

// Every needle size with the match in the first window, the last window
// and every one between, in texts long enough for a step of two vector
// blocks, a single block and a tail (as many word blocks and a tail); and
// the same texts searched for the needle with its bytes that are
// not letters moved by 0x20.
TEST(SEARCH_SUITE, EveryNeedleSizeAtEveryWindow) {
    for (std::size_t size = 0; size <= kMaxNeedle; ++size) {
        const std::string needle = makeNeedle(size, size);
        const std::size_t textSize = size + 56;
        for (std::size_t position = 0; position + size <= textSize; ++position) {
            std::string text = nearMisses(needle, textSize);
            text.replace(position, size, flipCase(needle));
            const std::size_t expected = modelFind(text, needle);
            ASSERT_EQ(lcutil::find(text, needle), expected) << "needle size " << size << ", planted at " << position;
            ASSERT_LE(expected, position);
            ASSERT_EQ(lcutil::find(text, needle, expected + 1), modelFind(text, needle, expected + 1));
            const std::string shifted = nearFold(needle);
            ASSERT_EQ(lcutil::find(text, shifted), modelFind(text, shifted)) << "needle size " << size;
        }
        expectAllAgree(nearMisses(needle, textSize), needle);
    }
}

// Every alignment of text and needle in memory, for every needle size, the
// needle first, last and absent.
TEST(SEARCH_SUITE, EveryAlignment) {
    constexpr std::size_t kAlignments = 16;
    std::vector<char> textBuffer(kAlignments + 2 * kMaxNeedle + 64);
    std::vector<char> needleBuffer(kAlignments + kMaxNeedle);
    for (std::size_t size = 1; size <= kMaxNeedle; ++size) {
        const std::string needle = makeNeedle(size, size + 3);
        for (const std::size_t textSize : {size, size + 9, size + 17, size + 40, size + 52}) {
            for (std::size_t textAlign = 0; textAlign < kAlignments; ++textAlign) {
                for (std::size_t needleAlign = 0; needleAlign < kAlignments; ++needleAlign) {
                    std::string text = nearMisses(needle, textSize);
                    const std::size_t where = (textAlign + needleAlign) % 3;
                    if (where != 2) {
                        text.replace(where == 0 ? 0 : textSize - size, size, flipCase(needle));
                    }
                    std::copy(text.begin(), text.end(), textBuffer.begin() + static_cast<std::ptrdiff_t>(textAlign));
                    std::copy(needle.begin(), needle.end(),
                              needleBuffer.begin() + static_cast<std::ptrdiff_t>(needleAlign));
                    const std::string_view textView(textBuffer.data() + textAlign, textSize);
                    const std::string_view needleView(needleBuffer.data() + needleAlign, size);
                    ASSERT_EQ(lcutil::find(textView, needleView), modelFind(text, needle))
                        << "needle size " << size << ", text size " << textSize << ", alignments " << textAlign << ' '
                        << needleAlign;
                    ASSERT_EQ(lcutil::starts_with(textView, needleView), modelStartsWith(text, needle));
                    ASSERT_EQ(lcutil::ends_with(textView, needleView), modelEndsWith(text, needle));
                }
            }
        }
    }
}

// Text and needle each end at an inaccessible page, or before a poisoned
// gap under AddressSanitizer: a read past either view crashes. The bytes
// beyond the text's view complete the needle, so a read there would also
// give a wrong position.
TEST(SEARCH_SUITE, ReadsNothingPastEitherView) {
    GuardedMemory textMemory(4 * kMaxNeedle + 64);
    GuardedMemory needleMemory(kMaxNeedle + 16);
    for (std::size_t size = 1; size <= kMaxNeedle; ++size) {
        const std::string needle = makeNeedle(size, 2 * size);
        for (std::size_t textSize = 0; textSize <= size + 64; ++textSize) {
            for (const std::size_t gap : {std::size_t{0}, std::size_t{3}}) {
                const char* needleAt = needleMemory.placeBeforeGuard(needle, gap);
                const std::string_view needleView(needleAt, size);

                // The text ends with the needle's first size - 1 bytes: a
                // match only if the byte after the view were read.
                std::string full = nearMisses(needle, textSize + size - 1);
                full.replace(textSize, size - 1, flipCase(needle).substr(0, size - 1));
                const std::string_view text = std::string_view(full).substr(0, textSize + size - 1);
                const char* textAt = textMemory.placeBeforeGuard(text, gap);
                const std::string_view cut(textAt, textSize);
                ASSERT_EQ(lcutil::find(cut, needleView), modelFind(cut, needle))
                    << "needle size " << size << ", text size " << textSize << ", gap " << gap;
                const std::string_view whole(textAt, text.size());
                ASSERT_EQ(lcutil::find(whole, needleView), modelFind(whole, needle));
                EXPECT_EQ(lcutil::contains(whole, needleView), modelFind(whole, needle) != npos);
                EXPECT_EQ(lcutil::starts_with(whole, needleView), modelStartsWith(whole, needle));
                EXPECT_EQ(lcutil::ends_with(whole, needleView), modelEndsWith(whole, needle));

                // The needle found in the text's last window, right at the page.
                const std::string ending = nearMisses(needle, textSize) + flipCase(needle);
                const char* endingAt = textMemory.placeBeforeGuard(ending, gap);
                const std::string_view endingView(endingAt, ending.size());
                ASSERT_EQ(lcutil::find(endingView, needleView), modelFind(ending, needle));
                ASSERT_TRUE(lcutil::ends_with(endingView, needleView));
            }
        }
    }
}

// Long texts: candidates everywhere, and the first full match far in.
TEST(SEARCH_SUITE, LongTextsOfNearMisses) {
    for (const std::size_t size : {std::size_t{2}, std::size_t{5}, std::size_t{16}, std::size_t{33}}) {
        const std::string needle = makeNeedle(size, 11 * size);
        std::string text = nearMisses(needle, 5000);
        expectAllAgree(std::string_view(text).substr(0, 300), needle);
        text += flipCase(needle);
        text += nearMisses(needle, 77);
        EXPECT_EQ(lcutil::find(text, needle), modelFind(text, needle));
        EXPECT_EQ(lcutil::find(text, needle), 5000U) << "needle size " << size;
    }
}

// Texts where nearly every window is a candidate (runs of `a` and `A`,
// now and then another byte), so that find gives up on candidates and
// goes on with its linear-time search: needles of runs with a few other
// bytes, periodic ones and not, found early, after the turn, at the end,
// or nowhere, from several starting points.
TEST(SEARCH_SUITE, DenseCandidatesAgreeWithTheModel) {
    constexpr std::size_t kTextSize = 6000;
    constexpr std::string_view kOthers = "b@`B\xE1\xC1"sv;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return static_cast<std::size_t>(state >> 16U);
    };
    for (std::size_t size = 1; size <= kMaxNeedle; ++size) {
        for (std::size_t variant = 0; variant < 4; ++variant) {
            std::string text(kTextSize, 'a');
            for (char& byte : text) {
                const std::size_t roll = next() % 64;
                byte = roll == 0 ? kOthers[next() % kOthers.size()] : (roll < 32 ? 'A' : 'a');
            }
            std::string needle(size, 'a');
            for (std::size_t i = 0; i < size; ++i) {
                if (next() % (variant + 3) == 0) {
                    needle[i] = kOthers[next() % kOthers.size()];
                } else if (variant == 3) {
                    needle[i] = i % 3 == 0 ? 'b' : 'a';  // periodic: period 3
                }
            }
            if (variant != 0) {
                const std::size_t at = variant == 1 ? 40 : (variant == 2 ? kTextSize - size : kTextSize / 2);
                text.replace(at, size, flipCase(needle));
            }
            for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{41}, kTextSize / 3}) {
                ASSERT_EQ(lcutil::find(text, needle, from), modelFind(text, needle, from))
                    << "needle size " << size << ", variant " << variant << ", from " << from;
            }
        }
    }
}

// A text of `a` and `A` with one needle of `a`s around a `b`: every
// window is a candidate that fails halfway, so find hands over to Two-Way
// a few hundred windows after `from`; with `from` at every window before
// the match, the hand-over falls on each of the windows before it.
TEST(SEARCH_SUITE, TheHandOverSkipsNoWindow) {
    constexpr std::size_t kMatchAt = 400;
    for (const std::size_t size : {std::size_t{12}, std::size_t{17}, std::size_t{24}, std::size_t{40}}) {
        std::string text(kMatchAt + size + 50, 'a');
        for (std::size_t i = 0; i < text.size(); i += 3) {
            text[i] = 'A';
        }
        std::string needle(size, 'a');
        needle[size / 2] = 'B';
        text.replace(kMatchAt, size, flipCase(needle));
        for (std::size_t from = 0; from <= kMatchAt + 1; ++from) {
            ASSERT_EQ(lcutil::find(text, needle, from), modelFind(text, needle, from))
                << "needle size " << size << ", from " << from;
        }
    }
}

// Small alphabets, where many windows whose ends match are candidates and
// needles repeat themselves: texts long enough for find to hand over to
// Two-Way, with periodic needles and others, found after the hand-over or
// not at all.
TEST(SEARCH_SUITE, TwoLetterTextsAgreeWithTheModel) {
    std::uint32_t state = 2026;
    const auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return static_cast<std::size_t>(state >> 16U);
    };
    constexpr std::string_view kTextBytes = "aAbBaA"sv;
    for (std::size_t round = 0; round < 120; ++round) {
        const std::size_t size = 2 + round % 23;
        std::string needle(size, 'a');
        for (std::size_t i = 1; i + 1 < size; ++i) {
            needle[i] = next() % 3 == 0 ? 'b' : 'a';
        }
        if (round % 2 == 0) {  // a power of a short word: periodic
            const std::size_t period = 1 + next() % 4;
            for (std::size_t i = period; i < size; ++i) {
                needle[i] = needle[i - period];
            }
        }
        std::string text(6000, 'a');
        for (char& byte : text) {
            byte = kTextBytes[next() % kTextBytes.size()];
        }
        if (round % 3 == 0) {
            text.replace(4000 + next() % 1900, size, flipCase(needle));
        }
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{2999}}) {
            ASSERT_EQ(lcutil::find(text, needle, from), modelFind(text, needle, from))
                << "round " << round << ", from " << from;
        }
    }
}

// The linear-time search itself, which find reaches only after many failed
// candidates: small alphabets, needles that repeat themselves, any starting
// point, the text ending at an inaccessible page.
TEST(SEARCH_SUITE, TwoWaySearchAgreesWithTheModel) {
    std::uint32_t state = 77;
    const auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return static_cast<std::size_t>(state >> 16U);
    };
    constexpr std::string_view kAlphabets[] = {"aA"sv, "aAb"sv, "abB@`"sv, "aAbBc"sv};
    GuardedMemory textMemory(256);
    for (std::size_t round = 0; round < 20000; ++round) {
        const std::string_view alphabet = kAlphabets[round % 4];
        const std::size_t size = 1 + next() % 30;
        std::string needle;
        for (std::size_t i = 0; i < size; ++i) {
            needle += alphabet[next() % alphabet.size()];
        }
        std::string text;
        const std::size_t textSize = size + next() % 100;
        for (std::size_t i = 0; i < textSize; ++i) {
            text += alphabet[next() % alphabet.size()];
        }
        if (next() % 2 == 0) {
            text.replace(next() % (textSize - size + 1), size, flipCase(needle));
        }
        const std::size_t from = next() % (textSize - size + 1);
        const char* const textAt = textMemory.placeAtEnd(text);  // a read past it crashes
        ASSERT_EQ(lcutil::detail::findTwoWay(textAt, from, textSize - size, needle), modelFind(text, needle, from))
            << '"' << text << "\" \"" << needle << "\" " << from;
    }
}

}  // namespace
