// SPDX-License-Identifier: MIT
// lcutil-sort's order over whole lines or over field keys: lcUtil's
// comparison of length-counted views (zero bytes are ordinary bytes, a
// prefix first), optionally reversed and over the first `prefix` bytes
// only, and a cached key that decides most comparisons without touching
// the line.
#ifndef LCUTIL_SORT_ORDER_HPP
#define LCUTIL_SORT_ORDER_HPP

#include <lcUtil.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "keys.hpp"

namespace lcsort {

struct Head;

// With keys, the lines are ordered by them in turn (each key reversed or
// not by itself) and -r has been given to the keys.
class Order {
public:
    Order(bool reverse, std::size_t prefix, Keys keys = Keys())
        : reverse_(reverse), prefix_(prefix), keys_(std::move(keys)) {}
    [[nodiscard]] bool reverse() const { return reverse_; }
    [[nodiscard]] std::size_t prefix() const { return prefix_; }
    [[nodiscard]] bool keyed() const { return !keys_.empty(); }
    [[nodiscard]] const Keys& keys() const { return keys_; }

    [[nodiscard]] std::string_view cut(std::string_view line) const {
        return line.size() > prefix_ ? line.substr(0, prefix_) : line;
    }
    // <0, 0, >0 as `first` sorts before, with or after `second`.
    [[nodiscard]] int compare(std::string_view first, std::string_view second) const {
        if (keyed()) {
            return keys_.compare(cut(first), cut(second));
        }
        const int order = lcutil::compare(cut(first), cut(second));
        return reverse_ ? -order : order;
    }
    // Sets the head's key (and spans, with keys) from its line.
    inline void prepare(Head& head) const;

private:
    bool reverse_;
    std::size_t prefix_;
    Keys keys_;
};

// The first 8 bytes of the (cut) line with a-z folded to A-Z, big-endian,
// zero bytes after a shorter line. Different keys order two lines as the
// lines themselves: a line that ends early has a 0 where the other has a
// byte >= 0; equal keys leave the decision to the rest of the lines.
inline std::uint64_t prefixKey(const char* data, std::size_t size) {
    std::uint64_t key = 0;
    const std::size_t count = std::min<std::size_t>(size, 8);
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned byte = 0;
        if (i < count) {
            byte = static_cast<unsigned char>(data[i]);
            byte -= (byte - 'a' < 26U) ? 0x20U : 0U;
        }
        key = (key << 8U) | byte;
    }
    return key;
}

// One line to be ordered: its cached key, its text (without the
// delimiter) and a tie-breaker that is its input order.
struct Head {
    std::uint64_t key = 0;
    std::string_view line;
    std::uint64_t tie = 0;
    std::vector<Span> spans;  // with keys: each key's span; key is the first's
};

void Order::prepare(Head& head) const {
    const std::string_view line = cut(head.line);
    if (!keyed()) {
        head.key = prefixKey(line.data(), line.size());
        return;
    }
    head.spans.resize(keys_.size());
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        head.spans[index] = keys_.find(index, line.data(), line.size());
    }
    head.key = prefixKey(line.data() + head.spans[0].begin, head.spans[0].end - head.spans[0].begin);
}

// The order of lines with equal keys: the rest of both lines (their cut
// lengths are `sizeA` and `sizeB`).
inline int compareAfterKey(const char* a, std::size_t sizeA, const char* b, std::size_t sizeB) {
    if (sizeA >= 8 && sizeB >= 8) {
        return lcutil::compare(std::string_view(a + 8, sizeA - 8), std::string_view(b + 8, sizeB - 8));
    }
    // One of them ends within the key, where both agree: the shorter first.
    return sizeA < sizeB ? -1 : (sizeA > sizeB ? 1 : 0);
}

// Strict total order of heads: the order, then input order.
template <bool Reverse>
class HeadLess {
public:
    explicit HeadLess(std::size_t prefix) : prefix_(prefix) {}
    bool operator()(const Head& a, const Head& b) const {
        if (a.key != b.key) {
            return Reverse ? a.key > b.key : a.key < b.key;
        }
        const int order = compareAfterKey(a.line.data(), std::min(a.line.size(), prefix_), b.line.data(),
                                          std::min(b.line.size(), prefix_));
        if (order != 0) {
            return Reverse ? order > 0 : order < 0;
        }
        return a.tie < b.tie;
    }

private:
    std::size_t prefix_;
};

// Strict total order of heads with keys: the keys in turn, then input order.
class KeyedHeadLess {
public:
    explicit KeyedHeadLess(const Keys& keys) : keys_(keys) {}
    bool operator()(const Head& a, const Head& b) const {
        int order = 0;
        if (a.key != b.key) {
            order = a.key < b.key ? -1 : 1;
        } else {
            const Span x = a.spans[0];
            const Span y = b.spans[0];
            order = compareAfterKey(a.line.data() + x.begin, x.end - x.begin, b.line.data() + y.begin, y.end - y.begin);
        }
        for (std::size_t index = 1; order == 0 && index < keys_.size(); ++index) {
            const Span x = a.spans[index];
            const Span y = b.spans[index];
            order = lcutil::compare(a.line.substr(x.begin, x.end - x.begin), b.line.substr(y.begin, y.end - y.begin));
            if (order != 0) {
                return keys_[index].reverse ? order > 0 : order < 0;
            }
        }
        if (order != 0) {
            return keys_[0].reverse ? order > 0 : order < 0;
        }
        return a.tie < b.tie;
    }

private:
    const Keys& keys_;
};

}  // namespace lcsort

#endif  // LCUTIL_SORT_ORDER_HPP
