// SPDX-License-Identifier: MIT
#include "keyed_records.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lcsort {
namespace {

// The records of a range share their key's first `depth` bytes (after
// folding); each has the key of its bytes from `depth` on, and the range
// is sorted by (key, how many of the 8 bytes the key has, input order).
template <bool Reverse, typename Record>
class KeyedDepthLess {
public:
    explicit KeyedDepthLess(std::size_t depth) : depth_(depth) {}
    [[nodiscard]] std::size_t width(const Record& record) const {
        return std::min<std::size_t>(static_cast<std::size_t>(record.keyEnd - record.keyBegin) - depth_, 8);
    }
    bool operator()(const Record& a, const Record& b) const {
        if (a.key != b.key) {
            return Reverse ? a.key > b.key : a.key < b.key;
        }
        const std::size_t widthA = width(a);
        const std::size_t widthB = width(b);
        if (widthA != widthB) {
            return Reverse ? widthA > widthB : widthA < widthB;
        }
        return a.start < b.start;
    }

private:
    std::size_t depth_;
};

template <typename Record>
struct Range {
    Record* first;
    std::size_t count;
    std::size_t depth;
    std::size_t key;  // the index of the key the records hold
};

// Sorts one range and adds its groups that are still equal to `pending`:
// at the next depth of the same key, or, when the key has ended, by the
// next key.
template <bool Reverse, typename Record>
void sortRange(const Range<Record>& range, const char* text, const Order& order, std::vector<Range<Record>>& pending) {
    using Offset = decltype(Record::start);
    Record* const first = range.first;
    Record* const last = first + range.count;
    const KeyedDepthLess<Reverse, Record> less(range.depth);
    std::sort(first, last, less);
    const std::size_t nextKey = range.key + 1;
    const bool moreKeys = nextKey < order.keys().size();
    for (Record* group = first; group != last;) {
        Record* end = group + 1;
        const std::size_t width = less.width(*group);
        while (end != last && end->key == group->key && less.width(*end) == width) {
            ++end;
        }
        const auto size = static_cast<std::size_t>(end - group);
        if (size > 1 && width == 8) {
            pending.push_back({group, size, range.depth + 8, range.key});
        } else if (size > 1 && moreKeys) {
            for (Record* record = group; record != end; ++record) {
                const std::string_view line = order.cut(std::string_view(text + record->start, record->length));
                const Span span = order.keys().find(nextKey, line.data(), line.size());
                record->keyBegin = static_cast<Offset>(record->start + span.begin);
                record->keyEnd = static_cast<Offset>(record->start + span.end);
                record->key = prefixKey(line.data() + span.begin, span.end - span.begin);
            }
            pending.push_back({group, size, 0, nextKey});
        }
        group = end;
    }
}

}  // namespace

template <typename Offset>
void sortKeyed(KeyedRecord<Offset>* records, std::size_t count, const char* text, const Order& order) {
    using Record = KeyedRecord<Offset>;
    std::vector<Range<Record>> pending{{records, count, 0, 0}};
    while (!pending.empty()) {
        const Range<Record> range = pending.back();
        pending.pop_back();
        if (range.depth != 0) {
            for (Record* record = range.first; record != range.first + range.count; ++record) {
                record->key = prefixKey(text + record->keyBegin + range.depth,
                                        static_cast<std::size_t>(record->keyEnd - record->keyBegin) - range.depth);
            }
        }
        if (order.keys()[range.key].reverse) {
            sortRange<true>(range, text, order, pending);
        } else {
            sortRange<false>(range, text, order, pending);
        }
    }
}

template <typename Offset>
bool KeyedRecordSource<Offset>::next(Head& head) {
    if (at_ == end_) {
        return false;
    }
    // The lines are all over the buffer: ask for those a few records on.
    constexpr std::ptrdiff_t kAhead = 8;
    if (end_ - at_ > kAhead) {
        __builtin_prefetch(text_ + at_[kAhead].start);
    }
    head.line = std::string_view(text_ + at_->start, at_->length);
    if (order_.keys().size() == 1) {
        // The record still holds the one key's span.
        head.spans.resize(1);
        head.spans[0] = {static_cast<std::size_t>(at_->keyBegin - at_->start),
                         static_cast<std::size_t>(at_->keyEnd - at_->start)};
        head.key = prefixKey(text_ + at_->keyBegin, static_cast<std::size_t>(at_->keyEnd - at_->keyBegin));
    } else {
        order_.prepare(head);
    }
    head.tie = at_->start;
    ++at_;
    return true;
}

template void sortKeyed(KeyedRecord<std::uint32_t>*, std::size_t, const char*, const Order&);
template class KeyedRecordSource<std::uint32_t>;
#if SIZE_MAX > UINT32_MAX
template void sortKeyed(KeyedRecord<std::uint64_t>*, std::size_t, const char*, const Order&);
template class KeyedRecordSource<std::uint64_t>;
#endif

}  // namespace lcsort
