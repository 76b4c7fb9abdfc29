// SPDX-License-Identifier: MIT
// Sources of ordered lines, the sink that writes them, and the k-way merge
// of sources into a sink through a tournament tree.
#ifndef LCUTIL_SORT_MERGE_HPP
#define LCUTIL_SORT_MERGE_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "order.hpp"
#include "system.hpp"

namespace lcsort {

// Lines in order, one at a time; a head stays valid until the next call.
class Source {
public:
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    virtual ~Source() = default;
    virtual bool next(Head& head) = 0;

protected:
    Source(Source&&) = default;
    Source& operator=(Source&&) = default;
};

// The lines of a sorted file, the source's index as tie-breaker.
class FileSource : public Source {
public:
    FileSource(int fd, std::string name, char delimiter, std::size_t bufferSize, std::size_t index, const Order& order);
    bool next(Head& head) override;

private:
    Reader reader_;
    std::size_t index_;
    const Order& order_;
};

// Writes each line with its delimiter; with `unique`, only the first of a
// group of equal lines.
class Sink {
public:
    Sink(Writer& writer, char delimiter, const Order& order, bool unique)
        : writer_(writer), delimiter_(delimiter), order_(order), unique_(unique) {}
    // `line` is followed in memory by its delimiter when `delimited`.
    void put(std::string_view line, bool delimited) {
        if (unique_) {
            if (started_ && order_.compare(last_, line) == 0) {
                return;
            }
            last_.assign(line.data(), line.size());
            started_ = true;
        }
        if (delimited) {
            writer_.write(line.data(), line.size() + 1);
        } else {
            writer_.write(line.data(), line.size());
            writer_.write(&delimiter_, 1);
        }
    }

private:
    Writer& writer_;
    char delimiter_;
    const Order& order_;
    bool unique_;
    bool started_ = false;
    std::string last_;
};

// Merges the sources into the sink: ties go to the head with the smaller
// tie-breaker. `delimited` as for Sink::put.
void mergeSources(std::vector<std::unique_ptr<Source>>& sources, const Order& order, Sink& sink, bool delimited);

// A sorted file to merge: its descriptor, a name for messages, whether it
// is a temporary file to close when merged, and its longest line where
// known (a run), whose buffer is then had before the merge writes a line.
struct SortedFile {
    int fd;
    std::string name;
    bool temporary;
    std::size_t longest = 0;
};

// Merges sorted files into the sink, at most kFanIn at a time: larger sets
// are merged in groups of consecutive files into temporary files first, so
// that ties still follow the order of the files. `memory` bounds the
// read buffers (each between 64 KiB and 8 MiB, or `maxBuffer`).
constexpr std::size_t kFanIn = 16;
void mergeFiles(std::vector<SortedFile> files, const Order& order, char delimiter, bool unique, std::size_t memory,
                TempFiles& temps, Sink& sink, std::size_t maxBuffer = SIZE_MAX);

}  // namespace lcsort

#endif  // LCUTIL_SORT_MERGE_HPP
