// SPDX-License-Identifier: MIT
// lcUtil's folding 16 bytes at a time, for the views of lcUtil.hpp (which
// includes this header): SSE2 on x86-64 (and on 32-bit x86 built for it),
// NEON on little-endian 64-bit ARM, chosen when compiling. Elsewhere, or
// with LCUTIL_PORTABLE defined before the include, LCUTIL_FOLD_VECTOR stays
// undefined and lcUtil.hpp uses its 8-byte word code alone.
//
// A block is the 16 bytes [at, at + 16); every function reads exactly those
// and nothing else. Folding is the range test 'a'..'z' in each byte and the
// subtraction of the case bit where it holds.
#ifndef LCUTIL_FOLD_VECTOR_HPP
#define LCUTIL_FOLD_VECTOR_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a compile-time choice of code
#if !defined(LCUTIL_PORTABLE) && (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define LCUTIL_FOLD_VECTOR 1
#define LCUTIL_FOLD_VECTOR_SSE2 1
#include <emmintrin.h>
#elif !defined(LCUTIL_PORTABLE) && (defined(__aarch64__) || defined(_M_ARM64)) && \
    !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
#define LCUTIL_FOLD_VECTOR 1
#define LCUTIL_FOLD_VECTOR_NEON 1
#include <arm_neon.h>
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

#if defined(LCUTIL_FOLD_VECTOR)

namespace lcutil::detail {

#if defined(LCUTIL_FOLD_VECTOR_SSE2)

using Block = __m128i;

inline Block foldBlock(const char* at) noexcept {
    Block bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    // As signed values the bytes from 0x80 on are negative, so the letters
    // are the bytes above 0x60 and below 0x7B; each has the case bit set,
    // and clearing it is the subtraction.
    const Block lower =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x60)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7B)));
    return _mm_xor_si128(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

// Bit i set where byte i of the two folded blocks differs.
using DifferMask = unsigned;

inline DifferMask differingBytes(Block first, Block second) noexcept {
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, second))) & 0xFFFFU;
}

inline std::size_t firstDifferingByte(DifferMask mask) noexcept {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index = 0;
    _BitScanForward(&index, mask);
    return index;
#else
    return static_cast<std::size_t>(__builtin_ctz(mask));
#endif
}

#else  // NEON

using Block = uint8x16_t;

inline Block foldBlock(const char* at) noexcept {
    Block bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    const Block lower = vcltq_u8(vsubq_u8(bytes, vdupq_n_u8(0x61)), vdupq_n_u8(26));
    return vsubq_u8(bytes, vandq_u8(lower, vdupq_n_u8(0x20)));
}

// Bits 4i to 4i + 3 set where byte i of the two folded blocks differs.
using DifferMask = std::uint64_t;

inline DifferMask differingBytes(Block first, Block second) noexcept {
    const uint8x16_t equal = vceqq_u8(first, second);
    const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(equal), 4);
    return ~vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

inline std::size_t firstDifferingByte(DifferMask mask) noexcept {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index = 0;
    _BitScanForward64(&index, mask);
    return index / 4U;
#else
    return static_cast<std::size_t>(__builtin_ctzll(mask)) / 4U;
#endif
}

#endif

// The folded block at `at` written to [to, to + 16).
inline void storeFoldedBlock(const char* at, char* to) noexcept {
    const Block folded = foldBlock(at);
    std::memcpy(to, &folded, sizeof folded);
}

// The folded block at `at` as the two little-endian words of its bytes
// (both platforms here are little-endian).
struct FoldedWords {
    std::uint64_t word0;
    std::uint64_t word1;
};

inline FoldedWords foldedWords(const char* at) noexcept {
    const Block folded = foldBlock(at);
    FoldedWords words{};
    std::memcpy(&words, &folded, sizeof words);
    return words;
}

}  // namespace lcutil::detail

#endif  // LCUTIL_FOLD_VECTOR

#endif  // LCUTIL_FOLD_VECTOR_HPP
