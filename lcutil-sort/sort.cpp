// SPDX-License-Identifier: MIT
#include "sort.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "failure.hpp"
#include "keyed_records.hpp"

namespace lcsort {

std::size_t memoryBudget(const Options& options) {
    constexpr std::size_t kMinimum = 4096;
    std::size_t budget = options.bufferSize;
    if (!options.bufferSizeGiven) {
        const std::size_t physical = physicalMemory();
        budget = physical == 0 ? std::size_t{256} << 20U : physical / 4;
    }
    const std::size_t limit = memoryLimit();
    if (limit != SIZE_MAX) {
        budget = std::min(budget, limit / 4);
    }
    return std::max(std::min(budget, SIZE_MAX / 4), kMinimum);
}

unsigned threadCount(const Options& options) {
    return options.threads != 0 ? options.threads : std::min(availableCpus(), 8U);
}

namespace {

constexpr std::size_t kWriteBuffer = std::size_t{1} << 20U;
constexpr std::size_t kMaxRead = std::size_t{64} << 20U;

// A line in the chunk: its key, where it starts, its length without the
// delimiter (which follows it). Offsets take 32 bits in a buffer of at most
// 4 GiB, 64 bits in a larger one.
template <typename Offset>
struct Record {
    std::uint64_t key;
    Offset start;
    Offset length;
};
static_assert(sizeof(Record<std::uint32_t>) == 16);
static_assert(sizeof(Record<std::uint64_t>) == 24);

// Makes the records of whole lines.
template <typename Offset>
class LineLayout {
public:
    using Record = lcsort::Record<Offset>;
    explicit LineLayout(const Order& order) : prefix_(order.prefix()) {}
    [[nodiscard]] Record make(const char* text, std::size_t start, std::size_t length) const {
        return {prefixKey(text + start, std::min(length, prefix_)), static_cast<Offset>(start),
                static_cast<Offset>(length)};
    }

private:
    std::size_t prefix_;
};

// Sorting by 8 bytes at a time: the records of a range share their first
// `depth` bytes (after folding); each gets the key of its bytes from
// `depth` on, and the range is sorted by (key, how many of the 8 bytes the
// line has, input order). Records that still agree on all 8 bytes form a
// group sorted again from depth + 8. Only integers are compared; each line
// is read once per depth it needs.
template <bool Reverse, typename Record>
class DepthLess {
public:
    DepthLess(std::size_t depth, std::size_t prefix) : depth_(depth), prefix_(prefix) {}
    // How many of the 8 bytes from the depth on the line has.
    [[nodiscard]] std::size_t width(const Record& record) const {
        return std::min<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(record.length), prefix_) - depth_,
                                     8);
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
    std::size_t prefix_;
};

template <bool Reverse, typename Record>
void sortByDepth(Record* records, std::size_t count, const char* text, std::size_t prefix) {
    struct Range {
        Record* first;
        std::size_t count;
        std::size_t depth;
    };
    std::vector<Range> pending{{records, count, 0}};
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        Record* const first = range.first;
        Record* const last = first + range.count;
        if (range.depth != 0) {
            for (Record* record = first; record != last; ++record) {
                const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(record->length), prefix);
                record->key = prefixKey(text + record->start + range.depth, size - range.depth);
            }
        }
        const DepthLess<Reverse, Record> less{range.depth, prefix};
        std::sort(first, last, less);
        for (Record* group = first; group != last;) {
            Record* end = group + 1;
            if (less.width(*group) == 8) {
                while (end != last && end->key == group->key && less.width(*end) == 8) {
                    ++end;
                }
                if (end - group > 1) {
                    pending.push_back({group, static_cast<std::size_t>(end - group), range.depth + 8});
                }
            }
            group = end;
        }
    }
}

template <typename Record>
class RecordSource : public Source {
public:
    RecordSource(const Record* first, const Record* last, const char* text, std::size_t prefix)
        : at_(first), end_(last), text_(text), prefix_(prefix) {}
    bool next(Head& head) override {
        if (at_ == end_) {
            return false;
        }
        head.line = std::string_view(text_ + at_->start, at_->length);
        head.key = prefixKey(head.line.data(), std::min(head.line.size(), prefix_));
        head.tie = at_->start;
        ++at_;
        return true;
    }

private:
    const Record* at_;
    const Record* end_;
    const char* text_;
    std::size_t prefix_;
};

// Runs `work(part)` for parts 0..parts-1, on threads where they can be
// started, else on this one. An exception in any part (no memory inside a
// worker) is caught there and thrown here once every thread has ended.
template <typename Work>
void onThreads(std::size_t parts, const Work& work) {
    std::vector<std::exception_ptr> failures(parts);
    const auto guarded = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts);
    std::size_t started = 1;
    for (; started < parts; ++started) {
        try {
            threads.emplace_back(guarded, started);
        } catch (...) {  // no thread (or no memory for one): the rest run here
            break;
        }
    }
    guarded(0);
    for (std::size_t part = started; part < parts; ++part) {
        guarded(part);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// Writes the lines of sorted records.
template <typename R>
void writeInOrder(const R* records, std::size_t count, const char* text, Sink& sink) {
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(text + records[i + kAhead].start);
        }
        sink.put(std::string_view(text + records[i].start, records[i].length), true);
    }
}

// Sorts the records on up to `threads` threads, each part by
// `sortPart(first, count)`, and writes them in order: a merge of the parts'
// sources, `makeSource(first, last)`, where there is more than one.
template <class RecordType, class SortPart, class MakeSource>
void sortPartsAndWrite(RecordType* records, std::size_t count, const char* text, const Order& order, unsigned threads,
                       Sink& sink, const SortPart& sortPart, const MakeSource& makeSource) {
    constexpr std::size_t kMinPart = std::size_t{1} << 15U;
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count / kMinPart));
    const auto bound = [&](std::size_t part) { return count / parts * part + std::min(part, count % parts); };
    onThreads(parts, [&](std::size_t part) { sortPart(records + bound(part), bound(part + 1) - bound(part)); });
    if (parts == 1) {
        writeInOrder(records, count, text, sink);
        return;
    }
    std::vector<std::unique_ptr<Source>> sources;
    for (std::size_t part = 0; part < parts; ++part) {
        sources.push_back(makeSource(records + bound(part), records + bound(part + 1)));
    }
    mergeSources(sources, order, sink, true);
}

// Whole lines (or their first --prefix bytes).
template <typename Offset>
void sortAndWrite(Record<Offset>* records, std::size_t count, const char* text, const Order& order, unsigned threads,
                  Sink& sink) {
    sortPartsAndWrite(
        records, count, text, order, threads, sink,
        [&](Record<Offset>* first, std::size_t size) {
            if (order.reverse()) {
                sortByDepth<true>(first, size, text, order.prefix());
            } else {
                sortByDepth<false>(first, size, text, order.prefix());
            }
        },
        [&](Record<Offset>* first, Record<Offset>* last) {
            return std::make_unique<RecordSource<Record<Offset>>>(first, last, text, order.prefix());
        });
}

// Lines by keys.
template <typename Offset>
void sortAndWrite(KeyedRecord<Offset>* records, std::size_t count, const char* text, const Order& order,
                  unsigned threads, Sink& sink) {
    sortPartsAndWrite(
        records, count, text, order, threads, sink,
        [&](KeyedRecord<Offset>* first, std::size_t size) { sortKeyed(first, size, text, order); },
        [&](KeyedRecord<Offset>* first, KeyedRecord<Offset>* last) {
            return std::make_unique<KeyedRecordSource<Offset>>(first, last, text, order);
        });
}

// The inputs one after another as one stream of bytes.
class Inputs {
public:
    explicit Inputs(const std::vector<std::string>& names) : names_(names) {}
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;
    Inputs(Inputs&&) = delete;
    Inputs& operator=(Inputs&&) = delete;
    ~Inputs() {
        if (open_) {
            closeInput(fd_, names_[index_]);
        }
    }
    // Reads up to `size` bytes. 0 means the current input has ended (then
    // `done` tells whether it was the last).
    std::size_t read(char* into, std::size_t size, bool& done) {
        done = index_ == names_.size();
        if (done) {
            return 0;
        }
        if (!open_) {
            fd_ = openInput(names_[index_]);
            open_ = true;
        }
        const std::string& name = names_[index_];
        const std::size_t got = readSome(fd_, into, size, name == "-" ? "standard input" : "'" + name + "'");
        if (got == 0) {
            closeInput(fd_, name);
            open_ = false;
            ++index_;
            done = index_ == names_.size();
        }
        return got;
    }

private:
    const std::vector<std::string>& names_;
    std::size_t index_ = 0;
    int fd_ = -1;
    bool open_ = false;
};

// The buffer's size: the budget, no more than the inputs can need when they
// are all regular files (only the pages used are ever touched), at most
// 4 GiB so that offsets fit in 32 bits (a line that needs more makes the
// buffer grow, with 64-bit offsets).
std::size_t chunkCapacity(const Options& options, std::size_t budget, std::size_t recordSize) {
    // Where size_t has 32 bits, the budget already fits.
    auto capacity = static_cast<std::size_t>(std::min<std::uint64_t>(budget, std::uint64_t{1} << 32U));
    std::uint64_t total = 0;
    for (const std::string& name : options.inputs) {
        struct stat info {};
        if (name == "-" || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return capacity & ~std::size_t{15};
        }
        total += static_cast<std::uint64_t>(info.st_size);
    }
    const std::uint64_t perByte = recordSize + 1;
    const std::uint64_t need =
        total > (UINT64_MAX >> 1U) / perByte ? UINT64_MAX : total * perByte + (std::uint64_t{1} << 16U);
    capacity = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, need));
    return std::max<std::size_t>(capacity & ~std::size_t{15}, 4096);
}

// The bytes of the inputs when they are all regular files, else 0.
std::uint64_t regularInputBytes(const Options& options) {
    std::uint64_t total = 0;
    for (const std::string& name : options.inputs) {
        struct stat info {};
        if (name == "-" || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return 0;
        }
        total += static_cast<std::uint64_t>(info.st_size);
    }
    return total;
}

// How a fill of the sort buffer ends: more input to come, all input read,
// or a line that needs a buffer larger than its records' offsets can
// address (then a buffer with 64-bit offsets takes over the line).
enum class Filled { more, last, widen };

// The buffer of a chunk that gives way to a larger one, with its
// unrecorded text at the front: the text's size, how much of it was
// searched for a delimiter, whether the input has ended, the line
// statistics, and the larger size wanted.
struct Leftover {
    BigBuffer block;
    std::size_t size;
    std::size_t scanned;
    bool inputDone;
    std::uint64_t totalBytes;
    std::uint64_t totalLines;
    std::size_t capacity;
};

[[noreturn]] void lineTooLong(std::size_t size) {
    throw Failure("out of memory: a line of more than " + std::to_string(size) +
                  " bytes does not fit in the memory this program can address");
}

// The sort buffer: text grows from its front, the records of complete lines
// from its back, until they meet. A line cut off at the end is carried over
// to the next fill; a line that fills the whole buffer doubles it. The
// layout makes a line's record. While the first fill reads the `expected`
// bytes of text (0 with --parallel=1), a thread makes their pages present
// ahead of it, and those of their records by the average line so far; it
// stops when the fill ends.
template <typename Layout>
class Chunk {
public:
    using Record = typename Layout::Record;
    using Offset = decltype(Record::start);
    // The largest buffer whose offsets fit in Offset.
    static constexpr std::size_t kMaxBytes =
        sizeof(Offset) < sizeof(std::size_t) ? static_cast<std::size_t>(std::uint64_t{1} << 32U) : SIZE_MAX;

    Chunk(std::size_t capacity, char delimiter, const Layout& layout, std::uint64_t expected)
        : delimiter_(delimiter), layout_(layout), slots_(std::min(capacity, kMaxBytes) / sizeof(Record)) {
        for (;;) {
            try {
                allocate(slots_);
                break;
            } catch (const std::bad_alloc&) {
                if (slots_ <= 4096) {
                    throw;
                }
                slots_ /= 2;  // as much as can be had
            }
        }
        startPopulating(static_cast<std::size_t>(std::min<std::uint64_t>(expected, slots_ * sizeof(Record) / 2)));
    }
    // Takes over the buffer of a chunk whose offsets were too narrow.
    Chunk(Leftover leftover, char delimiter, const Layout& layout)
        : delimiter_(delimiter),
          layout_(layout),
          slots_(leftover.capacity / sizeof(Record)),
          block_(std::move(leftover.block)),
          text_(block_.data()),
          low_(slots_),
          textEnd_(leftover.size),
          scanned_(leftover.scanned),
          totalBytes_(leftover.totalBytes),
          totalLines_(leftover.totalLines),
          inputDone_(leftover.inputDone) {
        resize(slots_, leftover.size);
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    Chunk(Chunk&&) = delete;
    Chunk& operator=(Chunk&&) = delete;
    ~Chunk() { stopPopulating(); }

    // Fills the buffer from `inputs`.
    Filled fill(Inputs& inputs) {
        carryOver();
        low_ = slots_;
        longest_ = 0;
        for (;;) {
            const Recorded recorded = recordLines();
            if (recorded != Recorded::all) {
                stopPopulating();
                return recorded == Recorded::full ? Filled::more : Filled::widen;
            }
            if (inputDone_) {
                stopPopulating();
                return lineStart_ == textEnd_ ? Filled::last : Filled::more;
            }
            std::size_t room = low_ * sizeof(Record) - textEnd_;
            if (room == 0) {
                if (low_ != slots_) {
                    return Filled::more;
                }
                if (!grow()) {
                    return Filled::widen;
                }
                room = low_ * sizeof(Record) - textEnd_;
            }
            noteAverage();
            const std::size_t got = inputs.read(text_ + textEnd_, readSize(room), inputDone_);
            textEnd_ += got;
            if (got == 0 && lineStart_ < textEnd_) {
                text_[textEnd_++] = delimiter_;  // a last line without a delimiter gets one
            }
        }
    }

    [[nodiscard]] Record* records() const { return recordsAt() + low_; }
    [[nodiscard]] std::size_t count() const { return slots_ - low_; }
    [[nodiscard]] const char* text() const { return text_; }
    // The longest line of the last fill, without its delimiter.
    [[nodiscard]] std::size_t longest() const { return longest_; }
    // After Filled::widen: the buffer, for a chunk with wider offsets.
    [[nodiscard]] Leftover release() {
        stopPopulating();
        if (lineStart_ != 0) {
            std::memmove(text_, text_ + lineStart_, textEnd_ - lineStart_);
        }
        Leftover leftover{std::move(block_), textEnd_ - lineStart_, scanned_ - lineStart_,      inputDone_,
                          totalBytes_,       totalLines_,           slots_ * sizeof(Record) * 2};
        text_ = nullptr;
        return leftover;
    }

private:
    enum class Recorded { all, full, widen };

    void startPopulating(std::size_t size) {
        constexpr std::size_t kMinimum = std::size_t{8} << 20U;
        if (size < kMinimum) {
            return;
        }
        try {
            populating_ = std::thread([this, size] {
                constexpr std::size_t kStep = std::size_t{4} << 20U;
                char* const end = text_ + slots_ * sizeof(Record);
                std::size_t records = 0;  // bytes of records made present, from the end
                for (std::size_t done = 0; done < size && !stop_.load(std::memory_order_relaxed);) {
                    populatePages(text_ + done, std::min(kStep, size - done));
                    done += std::min(kStep, size - done);
                    const std::size_t average = averageLine_.load(std::memory_order_relaxed);
                    const std::size_t want = average == 0 ? 0 : std::min(done / average * sizeof(Record), size);
                    if (want > records) {
                        populatePages(end - want, want - records);
                        records = want;
                    }
                }
            });
        } catch (...) {
            // no thread (or no memory for one): the reads fault the pages in
        }
    }
    void noteAverage() {
        if (populating_.joinable() && totalLines_ != 0) {
            averageLine_.store(static_cast<std::size_t>(totalBytes_ / totalLines_) + 1, std::memory_order_relaxed);
        }
    }
    void stopPopulating() {
        if (populating_.joinable()) {
            stop_.store(true);
            populating_.join();
        }
    }

    [[nodiscard]] Record* recordsAt() const {
        return reinterpret_cast<Record*>(text_);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    }

    // A new buffer of `slots` records; bad_alloc where there is no memory.
    void allocate(std::size_t slots) {
        block_ = BigBuffer(slots * sizeof(Record));
        text_ = block_.data();
    }

    // The buffer, its first `keep` bytes kept, to `slots` records; a Failure
    // that names a line of `keep` bytes where there is no memory.
    void resize(std::size_t slots, std::size_t keep) {
        if (!block_.resize(slots * sizeof(Record))) {
            lineTooLong(keep);
        }
        text_ = block_.data();
    }

    // A buffer twice the size, when one line does not fit (no records yet);
    // false when its offsets would not fit in Offset.
    bool grow() {
        stopPopulating();
        if (slots_ * sizeof(Record) > kMaxBytes / 2) {
            if (kMaxBytes < SIZE_MAX) {
                return false;
            }
            lineTooLong(textEnd_ - lineStart_);
        }
        if (lineStart_ != 0) {
            std::memmove(text_, text_ + lineStart_, textEnd_ - lineStart_);
        }
        resize(slots_ * 2, textEnd_ - lineStart_);
        textEnd_ -= lineStart_;
        scanned_ -= lineStart_;
        lineStart_ = 0;
        slots_ *= 2;
        low_ = slots_;
        return true;
    }

    // Moves the unrecorded rest to the front (none of it up to scanned_
    // holds a delimiter).
    void carryOver() {
        if (lineStart_ != 0) {
            std::memmove(text_, text_ + lineStart_, textEnd_ - lineStart_);
        }
        textEnd_ -= lineStart_;
        scanned_ -= lineStart_;
        lineStart_ = 0;
    }

    // Adds a record for each complete line read: all of them, or until the
    // records reach the text (full), or until a line needs a larger buffer
    // than Offset allows (widen).
    Recorded recordLines() {
        while (scanned_ < textEnd_) {
            const void* const found = std::memchr(text_ + scanned_, delimiter_, textEnd_ - scanned_);
            if (found == nullptr) {
                scanned_ = textEnd_;
                break;
            }
            if (low_ == 0 || (low_ - 1) * sizeof(Record) < textEnd_) {
                if (low_ != slots_) {
                    return Recorded::full;
                }
                if (!grow()) {
                    return Recorded::widen;
                }
                continue;
            }
            const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text_);
            const std::size_t length = end - lineStart_;
            recordsAt()[--low_] = layout_.make(text_, lineStart_, length);
            longest_ = std::max(longest_, length);
            totalBytes_ += length + 1;
            ++totalLines_;
            lineStart_ = scanned_ = end + 1;
        }
        return Recorded::all;
    }

    // How much to read into `room` bytes so that the records of the lines
    // read still fit, by the average line so far.
    [[nodiscard]] std::size_t readSize(std::size_t room) const {
        const double average = totalLines_ == 0
                                   ? 64.0
                                   : std::max(1.0, static_cast<double>(totalBytes_) / static_cast<double>(totalLines_));
        const auto share = static_cast<std::size_t>(static_cast<double>(room) * average / (average + sizeof(Record)));
        return std::min(kMaxRead, std::max<std::size_t>(1, share));
    }

    char delimiter_;
    Layout layout_;
    std::size_t slots_;
    BigBuffer block_;
    char* text_ = nullptr;       // the block: text from the front, records from the back
    std::size_t low_ = 0;        // records occupy [low_, slots_)
    std::size_t textEnd_ = 0;    // bytes of text read
    std::size_t lineStart_ = 0;  // the first byte not yet in a record
    std::size_t scanned_ = 0;    // bytes searched for a delimiter
    std::size_t longest_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t totalLines_ = 0;
    bool inputDone_ = false;
    std::thread populating_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> averageLine_{0};
};

// What became of the input a chunk sorted: written to the sink (it all
// fitted), written as sorted runs, or left for a chunk with wider offsets.
enum class Sorted { inMemory, runs, widen };

// Fills the chunk and sorts each fill, into the sink when the first fill
// holds all input, else into a new run each.
template <typename Layout>
Sorted sortFills(Chunk<Layout>& chunk, Inputs& inputs, const Options& options, const Order& order, unsigned threads,
                 TempFiles& temps, std::vector<SortedFile>& runs, Sink& sink) {
    for (;;) {
        const Filled filled = chunk.fill(inputs);
        if (filled == Filled::widen) {
            return Sorted::widen;
        }
        if (filled == Filled::last && runs.empty()) {
            sortAndWrite(chunk.records(), chunk.count(), chunk.text(), order, threads, sink);
            return Sorted::inMemory;
        }
        std::string dir;
        const int fd = temps.create(dir);
        const std::string name = "a temporary file in '" + dir + "'";
        runs.push_back({fd, name, true, chunk.longest()});
        Writer writer(fd, name, kWriteBuffer);
        Sink runSink(writer, options.delimiter, order, options.unique);
        sortAndWrite(chunk.records(), chunk.count(), chunk.text(), order, threads, runSink);
        writer.flush();
        rewind(fd, name);
        if (filled == Filled::last) {
            return Sorted::runs;
        }
    }
}

template <template <typename> class Layout>
void sortWith(const Options& options, const Order& order, TempFiles& temps, Sink& sink) {
    const std::size_t budget = memoryBudget(options);
    const unsigned threads = threadCount(options);
    Inputs inputs(options.inputs);
    std::vector<SortedFile> runs;
    {
        // The buffer less room for the output and run writers' buffers.
        const std::size_t writers = std::min(budget / 4, std::size_t{3} << 20U);
        using Narrow = Chunk<Layout<std::uint32_t>>;
        auto chunk = std::make_unique<Narrow>(chunkCapacity(options, budget - writers, sizeof(typename Narrow::Record)),
                                              options.delimiter, Layout<std::uint32_t>(order),
                                              threads > 1 ? regularInputBytes(options) : 0);
        Sorted sorted = sortFills(*chunk, inputs, options, order, threads, temps, runs, sink);
#if SIZE_MAX > UINT32_MAX
        if (sorted == Sorted::widen) {
            // A line of more than 4 GiB, with what follows it: 64-bit offsets.
            auto wide = std::make_unique<Chunk<Layout<std::uint64_t>>>(chunk->release(), options.delimiter,
                                                                       Layout<std::uint64_t>(order));
            chunk.reset();
            sorted = sortFills(*wide, inputs, options, order, threads, temps, runs, sink);
        }
#endif
        if (sorted == Sorted::inMemory) {
            return;
        }
    }
    mergeFiles(std::move(runs), order, options.delimiter, options.unique, budget, temps, sink);
}

}  // namespace

void sortInputs(const Options& options, const Order& order, TempFiles& temps, Sink& sink) {
    if (order.keyed()) {
        sortWith<KeyedLayout>(options, order, temps, sink);
    } else {
        sortWith<LineLayout>(options, order, temps, sink);
    }
}

void mergeInputs(const Options& options, const Order& order, TempFiles& temps, Sink& sink) {
    std::vector<SortedFile> files;
    // Closes the inputs on every way out.
    class Closer {
    public:
        explicit Closer(std::vector<SortedFile>& files) : files_(files) {}
        Closer(const Closer&) = delete;
        Closer& operator=(const Closer&) = delete;
        Closer(Closer&&) = delete;
        Closer& operator=(Closer&&) = delete;
        ~Closer() {
            for (const SortedFile& file : files_) {
                closeInput(file.fd, file.fd == 0 ? "-" : file.name);
            }
        }

    private:
        std::vector<SortedFile>& files_;
    };
    const Closer closer(files);
    for (const std::string& name : options.inputs) {
        const int fd = openInput(name);
        files.push_back({fd, name == "-" ? "standard input" : "'" + name + "'", false});
    }
    // A buffer per input, not the sort's: larger reads are no faster.
    constexpr std::size_t kInputBuffer = std::size_t{256} << 10U;
    mergeFiles(files, order, options.delimiter, options.unique, memoryBudget(options), temps, sink, kInputBuffer);
}

int checkInput(const Options& options, const Order& order) {
    const std::string& input = options.inputs[0];
    const int fd = openInput(input);
    Reader reader(fd, input == "-" ? "standard input" : "'" + input + "'", options.delimiter, std::size_t{1} << 20U);
    std::string previous;
    std::string_view line;
    std::uint64_t number = 0;
    int status = 0;
    while (reader.next(line)) {
        ++number;
        if (number > 1) {
            const int order_ = order.compare(previous, line);
            if (order_ > 0 || (order_ == 0 && options.unique)) {
                if (options.check == Check::diagnose) {
                    std::fprintf(stderr, "%s: %s:%llu: disorder: ", kProgram, input.c_str(),
                                 static_cast<unsigned long long>(number));
                    std::fwrite(line.data(), 1, line.size(), stderr);
                    std::fputc('\n', stderr);
                }
                status = kExitDisorder;
                break;
            }
        }
        previous.assign(line.data(), line.size());
    }
    closeInput(fd, input);
    return status;
}

}  // namespace lcsort
