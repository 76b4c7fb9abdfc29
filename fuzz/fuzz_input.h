/* SPDX-License-Identifier: MIT */
// How the fuzz target turns one input into a count and two strings, laid out
// so that every deciding position and every count is cheap to reach.
//
// Bytes 0-8 are a header (multi-byte fields least significant first); the
// rest is the body:
//   0     count kind, modulo 16. With d the value's low byte read as signed
//         (-128..127), arithmetic modulo 2^32:
//           0: 0            1: 1             2: 0x7FFFFFFF
//           3: 0x80000000   4: 0xFFFFFFFF
//           5: deciding position + d
//           6: length of the first string + d
//           7: length of the second string + d
//           8: 0x80000000 + d
//           9: 2^32 + d (within 128 of 2^32, or of 0)
//           10-15: the value itself
//   1-4   value
//   5     shape. Bit 0 clear: the body is split in two at the position in
//         bytes 6-8 (modulo the body's length + 1).
//         Bit 0 set: the first string is the body without its 0 bytes; the
//         second is a copy of it with the case of every letter flipped if
//         bit 1 is set, then changed by (bits 4-7) edits of 4 bytes each,
//         which follow the header: a 3-byte position (modulo the copy's
//         length + 1; the length itself appends) and the byte to put there,
//         0 ending the second string. So a long input gives long strings
//         that match up to the first edit, wherever that is.
//   6-8   split position (split shape only).
// A string holding a 0 byte ends there as a C string.
#ifndef LCUTIL_FUZZ_FUZZ_INPUT_H
#define LCUTIL_FUZZ_FUZZ_INPUT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "support/reference_model.h"

namespace lcutil_fuzz {

// Longest first string; edits can append up to 15 bytes to the second.
constexpr std::size_t kMaxLength = 100000;
constexpr std::size_t kMaxEdits = 15;

struct FuzzInput {
    std::string first;   // bytes before the terminator
    std::string second;  // bytes before the terminator
    std::uint32_t count = 0;
    // Where the whole-string walk stops: the first position at which a
    // string ends or the folded bytes differ.
    std::size_t decidingPosition = 0;
};

inline std::uint32_t readLittleEndian(const std::uint8_t* bytes, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i > 0; --i) {
        value = value << 8U | bytes[i - 1];
    }
    return value;
}

inline std::size_t decidingPosition(const std::string& first, const std::string& second) {
    for (std::size_t i = 0;; ++i) {
        const auto a = static_cast<unsigned char>(first.c_str()[i]);
        const auto b = static_cast<unsigned char>(second.c_str()[i]);
        if (a == 0 || b == 0 || lcutil_test::modelFold(a) != lcutil_test::modelFold(b)) {
            return i;
        }
    }
}

inline std::uint32_t countFor(unsigned kind, std::uint32_t value, const FuzzInput& input) {
    const auto delta = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(value & 0xFFU)));
    switch (kind % 16U) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 0x7FFFFFFFU;
        case 3:
            return 0x80000000U;
        case 4:
            return 0xFFFFFFFFU;
        case 5:
            return static_cast<std::uint32_t>(input.decidingPosition) + delta;
        case 6:
            return static_cast<std::uint32_t>(input.first.size()) + delta;
        case 7:
            return static_cast<std::uint32_t>(input.second.size()) + delta;
        case 8:
            return 0x80000000U + delta;
        case 9:
            return delta;
        default:
            return value;
    }
}

// False when the input is too short to hold a header and its edits.
inline bool decodeFuzzInput(const std::uint8_t* data, std::size_t size, FuzzInput& input) {
    constexpr std::size_t kHeader = 9;
    constexpr std::size_t kEditSize = 4;
    if (size < kHeader) {
        return false;
    }
    const unsigned kind = data[0];
    const std::uint32_t value = readLittleEndian(data + 1, 4);
    const unsigned shape = data[5];
    const std::uint32_t position = readLittleEndian(data + 6, 3);
    const bool derived = (shape & 1U) != 0;
    const std::size_t edits = derived ? shape >> 4U : 0;
    const std::size_t bodyStart = kHeader + edits * kEditSize;
    if (size < bodyStart) {
        return false;
    }
    std::string body(data + bodyStart, data + size);
    if (body.size() > kMaxLength) {
        body.resize(kMaxLength);
    }
    if (!derived) {
        const std::size_t split = position % (body.size() + 1);
        input.first = body.substr(0, split);
        input.second = body.substr(split);
    } else {
        body.erase(std::remove(body.begin(), body.end(), '\0'), body.end());
        input.first = std::move(body);
        input.second = input.first;
        if ((shape & 2U) != 0) {
            for (char& byte : input.second) {
                const auto b = static_cast<unsigned char>(byte);
                if ((b | 0x20U) >= 'a' && (b | 0x20U) <= 'z') {
                    byte = static_cast<char>(b ^ 0x20U);
                }
            }
        }
        for (std::size_t e = 0; e < edits; ++e) {
            const std::uint8_t* edit = data + kHeader + e * kEditSize;
            const std::size_t at = readLittleEndian(edit, 3) % (input.second.size() + 1);
            const auto byte = static_cast<char>(edit[3]);
            if (at == input.second.size()) {
                input.second += byte;
            } else {
                input.second[at] = byte;
            }
        }
    }
    input.decidingPosition = decidingPosition(input.first, input.second);
    input.count = countFor(kind, value, input);
    return true;
}

}  // namespace lcutil_fuzz

#endif
