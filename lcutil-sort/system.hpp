// SPDX-License-Identifier: MIT
// What lcutil-sort asks of the operating system: memory and CPU counts,
// whole reads and writes on file descriptors, and temporary files that
// vanish on every kind of exit.
// Errors throw Failure with a message that names the file.
#ifndef LCUTIL_SORT_SYSTEM_HPP
#define LCUTIL_SORT_SYSTEM_HPP

#include <csignal>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lcsort {

// Physical memory in bytes (0 when unknown).
std::size_t physicalMemory();
// The CPUs this process may run on (its affinity mask), at least 1.
unsigned availableCpus();
// The address-space or data-size limit of the process, SIZE_MAX when none.
std::size_t memoryLimit();

// Asks for huge pages under the pages of [data, data + size) where the
// system has them: the sort reaches all over its buffer, and fewer pages
// mean fewer TLB misses.
void adviseHugePages(void* data, std::size_t size);
// Makes the pages under [data, data + size) present and writable, their
// contents unchanged, where the system can (else does nothing): a thread
// that does this ahead of a read takes the page faults off the reader.
void populatePages(void* data, std::size_t size);

// A large buffer straight from the system (mmap), with huge pages asked for
// all of it: it grows by remapping its pages (mremap, where the system has
// it) rather than copying them, and its pages are touched only as used.
class BigBuffer {
public:
    BigBuffer() = default;
    // Throws std::bad_alloc where there is no memory.
    explicit BigBuffer(std::size_t size);
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;
    BigBuffer(BigBuffer&& other) noexcept;
    BigBuffer& operator=(BigBuffer&& other) noexcept;
    ~BigBuffer();
    [[nodiscard]] char* data() const { return data_; }
    // To `size` bytes, the contents kept; false (and the buffer as it was)
    // where there is no memory.
    bool resize(std::size_t size);

private:
    char* data_ = nullptr;
    std::size_t mapped_ = 0;
};

// Blocks every signal that can be blocked on this thread while it lives,
// so that a file is never created (or named) without being registered or
// removed.
class SignalsBlocked {
public:
    SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
    SignalsBlocked(SignalsBlocked&&) = delete;
    SignalsBlocked& operator=(SignalsBlocked&&) = delete;
    ~SignalsBlocked();

private:
    sigset_t old_{};
};

// mkstemp on "<prefix>XXXXXX": the descriptor (-1 and errno on failure),
// and the name in `path`.
int makeTemp(const std::string& prefix, std::string& path);

// Opens an input ("-" is standard input, kept open); returns the descriptor.
int openInput(const std::string& name);
void closeInput(int fd, const std::string& name);
// Reads up to `size` bytes, retrying on EINTR; 0 at the end.
std::size_t readSome(int fd, char* into, std::size_t size, const std::string& name);

// A buffered writer on a descriptor it does not own.
class Writer {
public:
    Writer(int fd, std::string name, std::size_t bufferSize);
    void write(const char* data, std::size_t size) {
        if (size <= capacity_ - used_) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
        } else {
            writeSlow(data, size);
        }
    }
    void flush();
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    void writeSlow(const char* data, std::size_t size);
    void writeOut(const char* data, std::size_t size);

    int fd_;
    std::string name_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// Lines from a descriptor it does not own, each without its delimiter; a
// last line without one counts as a line. A line is valid until the next
// call. The buffer doubles for a line that does not fit; where memory runs
// out for that, next() throws Failure.
class Reader {
public:
    Reader(int fd, std::string name, char delimiter, std::size_t bufferSize);
    bool next(std::string_view& line);
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    void grow();

    int fd_;
    std::string name_;
    char delimiter_;
    BigBuffer buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// Temporary files for sorted runs, taken in turn from the directories (-T,
// else $TMPDIR, else /tmp). Each is made without a name (O_TMPFILE) where
// the file system allows, else unlinked as soon as it is created, so
// nothing is left behind by any exit; the descriptor is the file.
class TempFiles {
public:
    explicit TempFiles(std::vector<std::string> dirs);
    // A new empty file open for reading and writing, and its directory.
    int create(std::string& dir);

private:
    std::vector<std::string> dirs_;
    std::size_t next_ = 0;
};
// Rewinds a temporary file for reading.
void rewind(int fd, const std::string& name);
void closeFile(int fd);

}  // namespace lcsort

#endif  // LCUTIL_SORT_SYSTEM_HPP
