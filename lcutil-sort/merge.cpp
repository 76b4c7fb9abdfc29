// SPDX-License-Identifier: MIT
#include "merge.hpp"

#include <algorithm>
#include <utility>

namespace lcsort {

// Merges sorted inputs into one sink with a tournament tree. mergeFiles reduces the files in
// rounds of at most kFanIn per group until one group is left; mergeGroup wraps each file in a
// FileSource with its share of memory, and mergeSources picks the comparison once and runs
// mergeWith. Groups are made of neighbouring files and keep their order throughout, so a file's
// index can serve as the tie value of its lines.
FileSource::FileSource(int fd, std::string name, char delimiter, std::size_t bufferSize, std::size_t index,
                       const Order& order)
    : reader_(fd, std::move(name), delimiter, bufferSize), index_(index), order_(order) {}

bool FileSource::next(Head& head) {
    if (!reader_.next(head.line)) {
        return false;
    }
    order_.prepare(head);
    head.tie = index_;
    return true;
}

namespace {

template <typename Less>
void mergeWith(std::vector<std::unique_ptr<Source>>& sources, const Less& less, Sink& sink, bool delimited) {
    const std::size_t count = sources.size();
    std::vector<Head> heads(count);
    // Rounding the leaves up to a power of two puts the children of node n at 2n and 2n + 1. Three
    // sources get four leaves, the last staying at -1; with no sources tree[1] is -1 and nothing
    // is written.
    std::size_t leaves = 1;
    while (leaves < count) {
        leaves *= 2;
    }
    // tree[node] is the winning source below node, or -1; leaves from `leaves` on.
    std::vector<long> tree(2 * leaves, -1);
    for (std::size_t i = 0; i < count; ++i) {
        if (sources[i]->next(heads[i])) {
            tree[leaves + i] = static_cast<long>(i);
        }
    }
    const auto winner = [&](long a, long b) {
        if (a < 0) {
            return b;
        }
        if (b < 0) {
            return a;
        }
        // `a` is the left child and so has the lower source index; asking whether b is less than a
        // lets the earlier source win when neither is less.
        return less(heads[static_cast<std::size_t>(b)], heads[static_cast<std::size_t>(a)]) ? b : a;
    };
    for (std::size_t node = leaves - 1; node >= 1; --node) {
        tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
    }
    while (tree[1] >= 0) {
        const auto best = static_cast<std::size_t>(tree[1]);
        // The line has to be written before next(), which replaces this head.
        sink.put(heads[best].line, delimited);
        std::size_t node = leaves + best;
        if (!sources[best]->next(heads[best])) {
            tree[node] = -1;
        }
        // Only the nodes above the changed leaf can have a new winner. With 5 sources and 8
        // leaves, source 2 is node 10, and nodes 5, 2 and 1 are replayed.
        for (node /= 2; node >= 1; node /= 2) {
            tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
        }
    }
}

}  // namespace

void mergeSources(std::vector<std::unique_ptr<Source>>& sources, const Order& order, Sink& sink, bool delimited) {
    if (sources.size() == 1) {
        Head head;
        while (sources[0]->next(head)) {
            sink.put(head.line, delimited);
        }
    } else if (order.keyed()) {
        // Keys are tested before the global reverse flag because each key carries its own
        // direction.
        mergeWith(sources, KeyedHeadLess(order.keys()), sink, delimited);
    } else if (order.reverse()) {
        mergeWith(sources, HeadLess<true>(order.prefix()), sink, delimited);
    } else {
        mergeWith(sources, HeadLess<false>(order.prefix()), sink, delimited);
    }
}

namespace {

constexpr std::size_t kMinReadBuffer = std::size_t{64} << 10U;
constexpr std::size_t kMaxReadBuffer = std::size_t{8} << 20U;
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20U;

void mergeGroup(std::vector<SortedFile>::iterator first, std::vector<SortedFile>::iterator last, const Order& order,
                char delimiter, std::size_t memory, std::size_t maxBuffer, Sink& sink) {
    const auto count = static_cast<std::size_t>(last - first);
    // Divides the memory by one more than the number of files, within 64 KiB and 8 MiB: 1 MiB over
    // 31 files gives 32 KiB, raised to 64 KiB, so many files can exceed `memory`. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    const std::size_t buffer =
        std::clamp(memory / (count + 1), kMinReadBuffer, std::max(kMinReadBuffer, std::min(maxBuffer, kMaxReadBuffer)));
    std::vector<std::unique_ptr<Source>> sources;
    std::size_t index = 0;
    for (auto file = first; file != last; ++file) {
        // A file with a longer line gets a larger buffer; the test keeps longest + 2 from wrapping
        // to a tiny size.
        const std::size_t size = file->longest < SIZE_MAX - 1 ? std::max(buffer, file->longest + 2) : buffer;
        sources.push_back(std::make_unique<FileSource>(file->fd, file->name, delimiter, size, index++, order));
    }
    mergeSources(sources, order, sink, false);
    for (auto file = first; file != last; ++file) {
        // Descriptors of files not marked temporary stay open here.
        if (file->temporary) {
            closeFile(file->fd);
        }
    }
}

}  // namespace

void mergeFiles(std::vector<SortedFile> files, const Order& order, char delimiter, bool unique, std::size_t memory,
                TempFiles& temps, Sink& sink, std::size_t maxBuffer) {
    while (files.size() > kFanIn) {
        std::vector<SortedFile> merged;
        for (std::size_t begin = 0; begin < files.size(); begin += kFanIn) {
            const std::size_t end = std::min(files.size(), begin + kFanIn);
            if (end - begin == 1) {
                // A group of one is passed on as it is, which saves copying it.
                merged.push_back(files[begin]);
                continue;
            }
            std::string dir;
            const int fd = temps.create(dir);
            const std::string name = "a temporary file in '" + dir + "'";
            std::size_t longest = 0;
            for (std::size_t file = begin; file != end; ++file) {
                // Merging makes no line longer, so the largest value of the inputs also bounds the
                // merged file.
                longest = std::max(longest, files[file].longest);
            }
            Writer writer(fd, name, kWriteBuffer);
            Sink groupSink(writer, delimiter, order, unique);
            mergeGroup(files.begin() + static_cast<long>(begin), files.begin() + static_cast<long>(end), order,
                       delimiter, memory, maxBuffer, groupSink);
            // Flush first, then rewind: the next round reads this same descriptor from its start
            // and needs all the lines in it.
            writer.flush();
            rewind(fd, name);
            merged.push_back({fd, name, true, longest});
        }
        files = std::move(merged);
    }
    mergeGroup(files.begin(), files.end(), order, delimiter, memory, maxBuffer, sink);
}

}  // namespace lcsort
