// SPDX-License-Identifier: MIT
// Sorting lines by field keys: each line's record holds where its key lies,
// found once when the line is read, and the sort compares cached 8-byte
// pieces of the key; lines equal on a key find their next key once.
#ifndef LCUTIL_SORT_KEYED_RECORDS_HPP
#define LCUTIL_SORT_KEYED_RECORDS_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "merge.hpp"
#include "order.hpp"

namespace lcsort {

// A line in the sort buffer with the span of one of its keys (the first,
// until the sort moves on to the next); offsets are into the buffer.
struct KeyedRecord {
    std::uint64_t key;  // 8 bytes of the key from the sort's depth, folded
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t keyBegin;
    std::uint32_t keyEnd;
};
static_assert(sizeof(KeyedRecord) == 24);

// Makes the records of the lines of a buffer, by the first key.
class KeyedLayout {
public:
    using Record = KeyedRecord;
    explicit KeyedLayout(const Order& order) : order_(order) {}
    [[nodiscard]] KeyedRecord make(const char* text, std::size_t start, std::size_t length) const {
        const std::string_view line = order_.cut(std::string_view(text + start, length));
        const Span span = order_.keys().find(0, line.data(), line.size());
        return {prefixKey(line.data() + span.begin, span.end - span.begin), static_cast<std::uint32_t>(start),
                static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(start + span.begin),
                static_cast<std::uint32_t>(start + span.end)};
    }

private:
    const Order& order_;
};

// Sorts the records by the keys, then input order (records are in input
// order by `start`).
void sortKeyed(KeyedRecord* records, std::size_t count, const char* text, const Order& order);

// The lines of sorted records, each head with its keys' spans.
class KeyedRecordSource : public Source {
public:
    KeyedRecordSource(const KeyedRecord* first, const KeyedRecord* last, const char* text, const Order& order)
        : at_(first), end_(last), text_(text), order_(order) {}
    bool next(Head& head) override;

private:
    const KeyedRecord* at_;
    const KeyedRecord* end_;
    const char* text_;
    const Order& order_;
};

}  // namespace lcsort

#endif  // LCUTIL_SORT_KEYED_RECORDS_HPP
