// SPDX-License-Identifier: MIT
// Field keys as GNU sort reads them: -t SEP, -k POS1[,POS2] with F[.C]
// positions and the letters b and r, and the span of a key in a line.
// Without -t a field is a run of non-blanks with the blanks before it
// (blanks: space, tab, newline). Keys compare in lcUtil's order.
#ifndef LCUTIL_SORT_KEYS_HPP
#define LCUTIL_SORT_KEYS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lcsort {

// One -k, in GNU sort's terms: fields and characters counted from 0;
// endField SIZE_MAX is the line's end, endChar 0 the end of the field.
struct Key {
    std::size_t startField = 0;
    std::size_t startChar = 0;
    std::size_t endField = SIZE_MAX;
    std::size_t endChar = 0;
    bool skipStartBlanks = false;  // b in POS1 (or -b)
    bool skipEndBlanks = false;    // b in POS2 (or -b)
    bool reverse = false;          // r (or -r)
    bool ownLetters = false;       // any letter: then -b and -r do not apply
};

// No -t: fields are separated by blanks.
constexpr int kBlankFields = -1;

// Where a key lies in a line: [begin, end) as offsets from its start.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// The keys of a sort, in the order they are compared.
class Keys {
public:
    Keys() = default;
    Keys(std::vector<Key> keys, int separator) : keys_(std::move(keys)), separator_(separator) {}
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] std::size_t size() const { return keys_.size(); }
    [[nodiscard]] const Key& operator[](std::size_t index) const { return keys_[index]; }

    // The span of key `index` in `line` (no delimiter); empty where GNU
    // sort's key is empty (past the end, POS2 before POS1).
    [[nodiscard]] Span find(std::size_t index, const char* line, std::size_t size) const;
    // <0, 0, >0 as `first` sorts before, with or after `second` on the keys.
    [[nodiscard]] int compare(std::string_view first, std::string_view second) const;

private:
    [[nodiscard]] const char* startOf(const Key& key, const char* line, const char* end) const;
    [[nodiscard]] const char* endOf(const Key& key, const char* line, const char* end) const;

    std::vector<Key> keys_;
    int separator_ = kBlankFields;
};

// Parses the value of -k; throws Failure with GNU sort's message on a bad
// one. A letter other than b, f and r goes to `unsupported` (which throws).
Key parseKey(const std::string& text, void (*unsupported)(char));
// Parses the obsolete key form +POS1 [-POS2] (`start` is "+POS1", `end`
// "-POS2" or nullptr): fields and characters counted from 0, letters as in
// -k. False when `start` is no +POS1 (then it names a file); throws Failure
// on a bad -POS2.
bool parseObsoleteKey(const std::string& start, const char* end, Key& key, void (*unsupported)(char));
// Parses the value of -t: one byte, or "\0"; `current` is the separator of
// an earlier -t or kBlankFields.
int parseSeparator(const std::string& text, int current);
// The keys of a sort: a key without letters of its own takes -b and -r;
// with no -k, -b makes the whole line, less its leading blanks, the key.
Keys makeKeys(std::vector<Key> keys, int separator, bool blanks, bool reverse);

}  // namespace lcsort

#endif  // LCUTIL_SORT_KEYS_HPP
