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
// until the sort moves on to the next); offsets are into the buffer, in
// 32 bits for a buffer of at most 4 GiB and in 64 bits for a larger one.
template <typename Offset>
struct KeyedRecord {
    std::uint64_t key;  // 8 bytes of the key from the sort's depth, folded
    Offset start;
    Offset length;
    Offset keyBegin;
    Offset keyEnd;
};
static_assert(sizeof(KeyedRecord<std::uint32_t>) == 24);
static_assert(sizeof(KeyedRecord<std::uint64_t>) == 40);

// Makes the records of the lines of a buffer, by the first key.
template <typename Offset>
class KeyedLayout {
public:
    using Record = KeyedRecord<Offset>;
    explicit KeyedLayout(const Order& order) : order_(order) {}
    [[nodiscard]] Record make(const char* text, std::size_t start, std::size_t length) const {
        const std::string_view line = order_.cut(std::string_view(text + start, length));
        const Span span = order_.keys().find(0, line.data(), line.size());
        return {prefixKey(line.data() + span.begin, span.end - span.begin), static_cast<Offset>(start),
                static_cast<Offset>(length), static_cast<Offset>(start + span.begin),
                static_cast<Offset>(start + span.end)};
    }

private:
    const Order& order_;
};

// Sorts the records by the keys, then input order (records are in input
// order by `start`).
template <typename Offset>
void sortKeyed(KeyedRecord<Offset>* records, std::size_t count, const char* text, const Order& order);

// The lines of sorted records, each head with its keys' spans.
template <typename Offset>
class KeyedRecordSource : public Source {
public:
    using Record = KeyedRecord<Offset>;
    KeyedRecordSource(const Record* first, const Record* last, const char* text, const Order& order)
        : at_(first), end_(last), text_(text), order_(order) {}
    bool next(Head& head) override;

private:
    const Record* at_;
    const Record* end_;
    const char* text_;
    const Order& order_;
};

}  // namespace lcsort

#endif  // LCUTIL_SORT_KEYED_RECORDS_HPP
