// SPDX-License-Identifier: MIT
// What lcutil-sort asks of the operating system: memory and CPU counts,
// whole reads and writes on file descriptors, temporary files that vanish
// on every kind of exit, and an output file replaced only on success.
// Errors throw Failure with a message that names the file.
#ifndef LCUTIL_SORT_SYSTEM_HPP
#define LCUTIL_SORT_SYSTEM_HPP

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

// Asks for huge pages under [data, data + size) where the system has them:
// the sort reaches all over its buffer, and fewer pages mean fewer TLB misses.
void adviseHugePages(void* data, std::size_t size);
// Makes the pages under [data, data + size) present and writable, their
// contents unchanged, where the system can (else does nothing): a thread
// that does this ahead of a read takes the page faults off the reader.
void populatePages(void* data, std::size_t size);

// Removes the registered output temporary file on SIGINT, SIGTERM, SIGHUP
// and SIGQUIT, then dies of the signal as it would have.
void installSignalCleanup();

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
// call.
class Reader {
public:
    Reader(int fd, std::string name, char delimiter, std::size_t bufferSize);
    bool next(std::string_view& line);
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    int fd_;
    std::string name_;
    char delimiter_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// Temporary files for sorted runs, taken in turn from the directories (-T,
// else $TMPDIR, else /tmp). Each is unlinked as soon as it is created, so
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

// The output: standard output, or -o FILE written to a temporary file
// beside FILE and renamed over it by commit(). Until then FILE is
// untouched; destruction without commit removes the temporary file. A FILE
// that exists and is not a regular file (a device, a pipe) is opened and
// written directly at open().
class Output {
public:
    explicit Output(std::string path);  // "" for standard output
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    Output(Output&&) = delete;
    Output& operator=(Output&&) = delete;
    ~Output();
    // The descriptor to write, opened at the first call.
    int open();
    [[nodiscard]] const std::string& name() const { return name_; }
    void commit();

private:
    std::string path_;
    std::string name_;
    std::string temp_;
    int fd_ = -1;
    bool direct_ = false;
};

}  // namespace lcsort

#endif  // LCUTIL_SORT_SYSTEM_HPP
