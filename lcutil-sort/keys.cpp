// SPDX-License-Identifier: MIT
#include "keys.hpp"

#include <lcUtil.hpp>

#include <algorithm>
#include <cstring>

#include "failure.hpp"

namespace lcsort {
namespace {

// Turns the text of key options into Key values and finds the bytes of a line that each key
// covers. parseKey and parseObsoleteKey read positions through parseCount and flags through
// parseLetters, and both leave fields counted from 0. makeKeys then gives the global flags to the
// keys without letters and binds them all to one separator, so it has to run after the last option
// is parsed. From there Keys::find pairs startOf with endOf for one key, and Keys::compare walks
// the keys until one differs.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

const char* skipBlanks(const char* at, const char* end) {
    while (at < end && isBlank(*at)) {
        ++at;
    }
    return at;
}

// Past one blank-separated field: its leading blanks, then its non-blanks.
const char* skipField(const char* at, const char* end) {
    // The blanks go first because they belong to the field they precede: "a  b" has the fields "a"
    // and "  b", with both blanks in the second.
    at = skipBlanks(at, end);
    while (at < end && !isBlank(*at)) {
        ++at;
    }
    return at;
}

// The separator at or after `at`, else `end`.
const char* findSeparator(const char* at, const char* end, char separator) {
    if (at >= end) {
        return end;
    }
    const void* const found = std::memchr(at, separator, static_cast<std::size_t>(end - at));
    return found == nullptr ? end : static_cast<const char*>(found);
}

[[noreturn]] void badSpec(const std::string& text, const char* what) {
    throw Failure(std::string(what) + ": invalid field specification '" + text + "'");
}

// A count as GNU sort reads it: blanks, an optional +, digits; SIZE_MAX
// when it is too large. Returns the rest; where there are no digits, throws
// Failure naming `what`, or returns nullptr when `what` is nullptr.
const char* parseCount(const char* at, std::size_t& value, const char* what) {
    const char* digits = at;
    while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
        ++digits;
    }
    if (*digits == '+') {
        ++digits;
    }
    if (*digits < '0' || *digits > '9') {
        if (what == nullptr) {
            return nullptr;
        }
        throw Failure(std::string(what) + ": invalid count at start of '" + at + "'");
    }
    value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        const auto digit = static_cast<std::size_t>(*digits - '0');
        // Tests before multiplying, so the count sticks at SIZE_MAX instead of wrapping. With a
        // 64-bit size_t, 1844674407370955161 followed by 5 gives exactly SIZE_MAX; followed by 6
        // it exceeds the bound and is set to SIZE_MAX, where further digits keep it.
        value = value > (SIZE_MAX - digit) / 10 ? SIZE_MAX : value * 10 + digit;
    }
    return digits;
}

// The letters after a position: b (for the start or the end of the key),
// f and r; returns the rest.
const char* parseLetters(const char* at, Key& key, bool atStart, void (*unsupported)(char)) {
    for (;; ++at) {
        switch (*at) {
            case 'b':
                (atStart ? key.skipStartBlanks : key.skipEndBlanks) = true;
                break;
            case 'f':
                // f changes no flag of its own, but it still reaches ownLetters below, so a key
                // such as 2f does not take the global -b and -r.
                break;
            case 'r':
                key.reverse = true;
                break;
            case 'd':
            case 'g':
            case 'h':
            case 'i':
            case 'M':
            case 'n':
            case 'R':
            case 'V':
                unsupported(*at);
                break;
            default:
                return at;
        }
        key.ownLetters = true;
    }
}

}  // namespace

// Skips startField whole fields, then blanks if asked, then startChar characters; a line that runs
// out on the way gives `end`, which makes the key empty.
const char* Keys::startOf(const Key& key, const char* line, const char* end) const {
    const char* at = line;
    if (separator_ == kBlankFields) {
        for (std::size_t field = key.startField; field > 0 && at < end; --field) {
            at = skipField(at, end);
        }
    } else {
        const char separator = static_cast<char>(separator_);
        for (std::size_t field = key.startField; field > 0 && at < end; --field) {
            at = findSeparator(at, end, separator);
            // Steps over the separator only if one was found, so `at` never passes `end`. In
            // "a:b:c" with startField 2 it goes from 0 to 2 to 4, the "c".
            at += at < end ? 1 : 0;
        }
    }
    if (key.skipStartBlanks) {
        at = skipBlanks(at, end);
    }
    // Compares the count with the bytes left before adding it, since startChar can be close to
    // SIZE_MAX and at + startChar would then leave the line.
    return static_cast<std::size_t>(end - at) < key.startChar ? end : at + key.startChar;
}

const char* Keys::endOf(const Key& key, const char* line, const char* end) const {
    // Besides meaning the line's end, SIZE_MAX has to be handled here because endField + 1 below
    // would wrap to 0.
    if (key.endField == SIZE_MAX) {
        return end;
    }
    const char* at = line;
    // Without a character the key takes all of its last field.
    std::size_t fields = key.endChar == 0 ? key.endField + 1 : key.endField;
    if (separator_ == kBlankFields) {
        for (; fields > 0 && at < end; --fields) {
            at = skipField(at, end);
        }
    } else {
        const char separator = static_cast<char>(separator_);
        while (fields > 0 && at < end) {
            --fields;
            at = findSeparator(at, end, separator);
            // Stops on the separator that closes the last field when the key takes that whole
            // field, and steps over it otherwise. For "a:b:c" and -k 2,2 the end is offset 3,
            // before the second colon; for -k 1,2.1 one separator is passed and one character
            // added, so the key is "a:b".
            if (at < end && (fields != 0 || key.endChar != 0)) {
                ++at;
            }
        }
    }
    if (key.endChar != 0) {
        if (key.skipEndBlanks) {
            at = skipBlanks(at, end);
        }
        at = static_cast<std::size_t>(end - at) < key.endChar ? end : at + key.endChar;
    }
    return at;
}

Span Keys::find(std::size_t index, const char* line, std::size_t size) const {
    const Key& key = keys_[index];
    const char* const end = line + size;
    const char* const first = startOf(key, line, end);
    // An end before the start, as in -k 3,2, is raised to the start. Callers subtract begin from
    // end as unsigned values, so a reversed span would become a huge length.
    const char* const last = std::max(first, endOf(key, line, end));
    return {static_cast<std::size_t>(first - line), static_cast<std::size_t>(last - line)};
}

int Keys::compare(std::string_view first, std::string_view second) const {
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const Span a = find(index, first.data(), first.size());
        const Span b = find(index, second.data(), second.size());
        const int order =
            lcutil::compare(first.substr(a.begin, a.end - a.begin), second.substr(b.begin, b.end - b.begin));
        if (order != 0) {
            // Reversal belongs to the key, not to the whole comparison: a later key without it
            // still sorts forward.
            return keys_[index].reverse ? -order : order;
        }
    }
    return 0;
}

Key parseKey(const std::string& text, void (*unsupported)(char)) {
    Key key;
    const char* at = parseCount(text.c_str(), key.startField, "invalid number at field start");
    // The post-decrement tests for zero and converts to counting from 0 in one step; the wrapped
    // value of a zero is not used because badSpec throws. "2.3,4" becomes startField 1, startChar
    // 2, endField 3.
    if (key.startField-- == 0) {
        badSpec(text, "field number is zero");
    }
    if (*at == '.') {
        at = parseCount(at + 1, key.startChar, "invalid number after '.'");
        if (key.startChar-- == 0) {
            badSpec(text, "character offset is zero");
        }
    }
    at = parseLetters(at, key, true, unsupported);
    if (*at == ',') {
        at = parseCount(at + 1, key.endField, "invalid number after ','");
        if (key.endField-- == 0) {
            badSpec(text, "field number is zero");
        }
        if (*at == '.') {
            // endChar is not decremented: the last character counted from 1 is also the offset
            // just past it, and 0 keeps its meaning of the whole field.
            at = parseCount(at + 1, key.endChar, "invalid number after '.'");
        }
        at = parseLetters(at, key, false, unsupported);
    }
    if (*at != '\0') {
        badSpec(text, "stray character in field spec");
    }
    return key;
}

bool parseObsoleteKey(const std::string& start, const char* end, Key& key, void (*unsupported)(char)) {
    // The key is overwritten even when the result is false, and may then hold a partly read
    // position.
    key = Key();
    const char* at = parseCount(start.c_str() + 1, key.startField, nullptr);
    if (at != nullptr && *at == '.') {
        at = parseCount(at + 1, key.startChar, nullptr);
    }
    // What follows the position must consist of key letters alone, so "+1x" is taken as a file
    // name, while "+1n" goes on to parseLetters and `unsupported`.
    if (at == nullptr || std::strspn(at, "bdfghiMnRrV") != std::strlen(at)) {
        return false;
    }
    parseLetters(at, key, true, unsupported);
    if (end != nullptr) {
        const std::string text = end;
        at = parseCount(end + 1, key.endField, "invalid number after '-'");
        if (*at == '.') {
            at = parseCount(at + 1, key.endChar, "invalid number after '.'");
        }
        // -F ends the key where -k ...,F does; -F.C is -k ...,F+1.C.
        if (key.endChar == 0 && key.endField != 0) {
            --key.endField;
        }
        at = parseLetters(at, key, false, unsupported);
        if (*at != '\0') {
            badSpec(text, "stray character in field spec");
        }
    }
    return true;
}

int parseSeparator(const std::string& text, int current) {
    if (text.empty()) {
        throw Failure("empty tab");
    }
    // Through unsigned char the byte 0xFF becomes 255 and cannot be mistaken for kBlankFields,
    // which is -1.
    int separator = static_cast<unsigned char>(text[0]);
    if (text.size() > 1) {
        if (text != "\\0") {
            throw Failure("multi-character tab '" + text + "'");
        }
        separator = 0;
    }
    if (current != kBlankFields && current != separator) {
        throw Failure("incompatible tabs");
    }
    return separator;
}

Keys makeKeys(std::vector<Key> keys, int separator, bool blanks, bool reverse) {
    if (keys.empty() && blanks) {
        // A default Key runs from the first field to the line's end; having no letters, it gets
        // its blank and reverse flags in the loop below.
        keys.emplace_back();
    }
    for (Key& key : keys) {
        if (!key.ownLetters) {
            key.skipStartBlanks = key.skipEndBlanks = blanks;
            key.reverse = reverse;
        }
    }
    return {std::move(keys), separator};
}

}  // namespace lcsort
