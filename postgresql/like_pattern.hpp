// SPDX-License-Identifier: MIT
// LIKE on lctext without copies: a pattern compiled once into literal runs
// (a-z folded) and runs of _, split at %, matched against a value as it is
// stored, folding as it reads (lcutil::find and lcutil::equal). The result
// is PostgreSQL's LIKE under the "C" collation on the folded value and
// pattern: % matches any run of characters, _ one character (one byte in a
// single-byte encoding, one UTF-8 sequence in UTF-8), \ takes the next byte
// literally. No PostgreSQL header, no allocation: the caller gives the room, counted
// by roomFor.
#ifndef LCUTIL_POSTGRESQL_LIKE_PATTERN_HPP
#define LCUTIL_POSTGRESQL_LIKE_PATTERN_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lcUtil.hpp"

namespace lcutil::like {

// What _ matches: a byte, or a UTF-8 character (a byte and the continuation
// bytes 0x80-0xBF after it, as the server's own UTF-8 matcher steps).
enum class Characters : std::uint8_t { bytes, utf8 };

// A literal run: literal[start, start + length), folded; or, with `any`,
// `length` characters matched by _.
struct Piece {
    std::uint32_t start;
    std::uint32_t length;
    bool any;
};

// The pieces pieces[first, first + count) between two %.
struct Segment {
    std::uint32_t first;
    std::uint32_t count;
};

struct Pattern {
    const char* literal = nullptr;
    const Piece* pieces = nullptr;
    const Segment* segments = nullptr;
    std::uint32_t segmentCount = 0;  // 1: no %, the one segment is the whole value
    Characters characters = Characters::bytes;
};

// The room compile needs for a pattern: its literal bytes, pieces and
// segments, counted exactly (a long literal pattern takes one piece, not
// one per byte).
struct Room {
    std::size_t literal = 0;
    std::size_t pieces = 0;
    std::size_t segments = 1;
};

constexpr Room roomFor(std::string_view source) noexcept {
    Room room;
    bool afterPercent = false;
    int last = -1;  // the current segment's last piece: -1 none, 0 literal, 1 _
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char byte = source[i];
        if (byte == '%') {
            if (!afterPercent) {
                ++room.segments;
                last = -1;
            }
            afterPercent = true;
            continue;
        }
        afterPercent = false;
        const int any = byte == '_' ? 1 : 0;
        if (any == 0 && byte == '\\' && i + 1 < source.size()) {
            ++i;
        }
        if (last != any) {
            ++room.pieces;
            last = any;
        }
        room.literal += 1 - static_cast<std::size_t>(any);
    }
    return room;
}

namespace detail {

constexpr char foldByte(char byte) noexcept {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

constexpr bool continuation(char byte) noexcept {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

inline std::size_t nextCharacter(std::string_view text, std::size_t at, Characters characters) noexcept {
    ++at;
    if (characters == Characters::utf8) {
        while (at < text.size() && continuation(text[at])) {
            ++at;
        }
    }
    return at;
}

inline std::size_t previousCharacter(std::string_view text, std::size_t at, Characters characters) noexcept {
    --at;
    if (characters == Characters::utf8) {
        while (at > 0 && continuation(text[at])) {
            --at;
        }
    }
    return at;
}

constexpr std::size_t npos = std::string_view::npos;

inline std::string_view literalOf(const Pattern& pattern, const Piece& piece) noexcept {
    return {pattern.literal + piece.start, piece.length};
}

// The pieces [first, last) matched from `at` onwards: the end, or npos.
inline std::size_t matchForward(const Pattern& pattern, const Piece* first, const Piece* last, std::string_view text,
                                std::size_t at) noexcept {
    for (const Piece* piece = first; piece != last; ++piece) {
        if (piece->any) {
            for (std::uint32_t i = 0; i < piece->length; ++i) {
                if (at >= text.size()) {
                    return npos;
                }
                at = nextCharacter(text, at, pattern.characters);
            }
        } else {
            if (text.size() - at < piece->length ||
                !lcutil::equal(std::string_view(text.data() + at, piece->length), literalOf(pattern, *piece))) {
                return npos;
            }
            at += piece->length;
        }
    }
    return at;
}

// The segment matched backwards so that it ends at `end`, starting no
// earlier than `floor`: its start, or npos.
inline std::size_t matchBackward(const Pattern& pattern, const Segment& segment, std::string_view text, std::size_t end,
                                 std::size_t floor) noexcept {
    for (std::uint32_t i = segment.count; i-- > 0;) {
        const Piece& piece = pattern.pieces[segment.first + i];
        if (piece.any) {
            for (std::uint32_t k = 0; k < piece.length; ++k) {
                if (end <= floor) {
                    return npos;
                }
                end = previousCharacter(text, end, pattern.characters);
            }
        } else {
            if (end - floor < piece.length ||
                !lcutil::equal(std::string_view(text.data() + end - piece.length, piece.length),
                               literalOf(pattern, piece))) {
                return npos;
            }
            end -= piece.length;
        }
    }
    return end;
}

// The leftmost match of a segment in text, starting at or after `from`: its
// end, or npos. A segment matches a fixed number of characters, so the
// leftmost match ends first and leaves the most room for what follows.
inline std::size_t findSegment(const Pattern& pattern, const Segment& segment, std::string_view text,
                               std::size_t from) noexcept {
    const Piece* first = pattern.pieces + segment.first;
    const Piece* last = first + segment.count;
    if (first == last) {
        return from;
    }
    std::uint32_t before = 0;  // characters of _ before the first literal run
    const Piece* run = first;
    if (run->any) {
        before = run->length;
        if (++run == last) {
            return matchForward(pattern, first, last, text, from);
        }
    }
    const std::string_view needle = literalOf(pattern, *run);
    for (std::size_t search = from + before;;) {
        const std::size_t found = lcutil::find(text, needle, search);
        if (found == npos) {
            return npos;
        }
        std::size_t start = found;
        std::uint32_t back = 0;
        for (; back < before && start > from; ++back) {
            start = previousCharacter(text, start, pattern.characters);
        }
        if (back == before) {
            const std::size_t end = matchForward(pattern, run + 1, last, text, found + needle.size());
            if (end != npos) {
                return end;
            }
        }
        search = found + 1;
    }
}

}  // namespace detail

// Compiles pattern into the room roomFor(source) gives. False when the
// pattern ends in a lone \, which LIKE reports as an error: the caller
// leaves such a pattern to the server's matcher.
inline bool compile(std::string_view source, Characters characters, char* literal, Piece* pieces, Segment* segments,
                    Pattern& pattern) noexcept {
    std::uint32_t literalSize = 0;
    std::uint32_t pieceCount = 0;
    std::uint32_t segmentCount = 1;
    segments[0] = Segment{0, 0};
    Piece* last = nullptr;  // the current segment's last piece
    bool afterPercent = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        char byte = source[i];
        if (byte == '%') {
            if (!afterPercent) {  // %% is %
                segments[segmentCount++] = Segment{pieceCount, 0};
                last = nullptr;
            }
            afterPercent = true;
            continue;
        }
        afterPercent = false;
        const bool any = byte == '_';
        if (!any && byte == '\\') {
            if (++i == source.size()) {
                return false;
            }
            byte = source[i];
        }
        if (last == nullptr || last->any != any) {
            last = &pieces[pieceCount++];
            *last = Piece{literalSize, 0, any};
            ++segments[segmentCount - 1].count;
        }
        ++last->length;
        if (!any) {
            literal[literalSize++] = detail::foldByte(byte);
        }
    }
    pattern = Pattern{literal, pieces, segments, segmentCount, characters};
    return true;
}

// LIKE: whether the whole value matches the pattern.
inline bool matches(const Pattern& pattern, std::string_view text) noexcept {
    const Segment& head = pattern.segments[0];
    const Piece* headFirst = pattern.pieces + head.first;
    const std::size_t afterHead = detail::matchForward(pattern, headFirst, headFirst + head.count, text, 0);
    if (afterHead == detail::npos) {
        return false;
    }
    if (pattern.segmentCount == 1) {
        return afterHead == text.size();
    }
    const std::size_t tailStart =
        detail::matchBackward(pattern, pattern.segments[pattern.segmentCount - 1], text, text.size(), afterHead);
    if (tailStart == detail::npos) {
        return false;
    }
    const std::string_view middle(text.data(), tailStart);
    std::size_t at = afterHead;
    for (std::uint32_t i = 1; i + 1 < pattern.segmentCount; ++i) {
        at = detail::findSegment(pattern, pattern.segments[i], middle, at);
        if (at == detail::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace lcutil::like

#endif  // LCUTIL_POSTGRESQL_LIKE_PATTERN_HPP
