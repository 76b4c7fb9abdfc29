// SPDX-License-Identifier: MIT
#include "system.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "failure.hpp"

namespace lcsort {

// Wraps the operating system calls the sort needs: memory and CPU figures, page-mapped buffers,
// signal masking, temporary files, and buffered line reading and writing. Reader fills a BigBuffer
// through readSome and hands out views into it, growing the buffer when one line fills it; Writer
// gathers small pieces and passes them to writeOut. TempFiles returns open descriptors of files
// that have no name left, so a file is written, flushed, rewound and read back through one
// descriptor, and closing it frees the space. Failed opens, reads and writes are thrown as Failure
// with text from withError, while a BigBuffer that cannot be mapped throws std::bad_alloc.
std::string withError(const std::string& what, int error) {
    char text[256] = "unknown error";
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    // The GNU strerror_r returns the message and may leave text unused, so its result must be
    // taken rather than the array.
    const char* const message = strerror_r(error, text, sizeof text);
#else
    // The POSIX variant returns a status instead, and text holds the message only when that is 0.
    const char* const message = strerror_r(error, text, sizeof text) == 0 ? text : "unknown error";
#endif
    return what + ": " + message;
}

// Returns 0 when the system does not tell either figure.
std::size_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Multiplied as double because the product can exceed size_t where that has 32 bits; the
    // result is then held at SIZE_MAX.
    const double bytes = static_cast<double>(pages) * static_cast<double>(pageSize);
    return bytes >= static_cast<double>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

unsigned availableCpus() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only CPUs this process may run on, which can be fewer than the
    // machine has. If the call fails, the general count below is used.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return static_cast<unsigned>(count);
        }
    }
#endif
    // hardware_concurrency may return 0 for unknown, so at least 1 is returned.
    return std::max(1U, std::thread::hardware_concurrency());
}

// Takes the smaller of the two soft limits, with SIZE_MAX meaning no limit. With the address space
// unlimited and the data segment limited to 1 GiB, the result is 1 GiB.
std::size_t memoryLimit() {
    std::size_t limit = SIZE_MAX;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit value{};
        if (getrlimit(resource, &value) == 0 && value.rlim_cur != RLIM_INFINITY) {
            // rlim_t can be wider than size_t, so the value is clamped before the conversion could
            // cut off its high bits.
            limit = std::min<std::size_t>(limit, value.rlim_cur > SIZE_MAX ? SIZE_MAX : value.rlim_cur);
        }
    }
    return limit;
}

void adviseHugePages(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
    // Whole pages around the range: a large block from malloc is then one
    // mapping advised as a whole, not split in three, so that realloc can
    // still move it with mremap (which takes one mapping only).
    constexpr std::uintptr_t kPage = 4096;
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): page addresses
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
    // For data at 0x1010 and size 0x1000, the range runs from 0x1000 to 0x3000. The madvise result
    // is ignored, since the memory works the same without huge pages.
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size + kPage - 1) & ~(kPage - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
#else
    static_cast<void>(data);
    static_cast<void>(size);
#endif
}

// Faults the pages in for writing ahead of use, without changing their contents. Where the flag is
// not defined this does nothing, and pages appear on first touch.
void populatePages(void* data, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): page addresses
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
    // The end needs no rounding: madvise wants an aligned start and rounds the length up itself.
    const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
#else
    static_cast<void>(data);
    static_cast<void>(size);
#endif
}

// ---- large buffers -----------------------------------------------------------

namespace {

// Rounds up to a multiple of 4096: 1 gives 4096, 4096 stays, 4097 gives 8192. Sizes too near the
// top to round without wrapping give SIZE_MAX, which resize tests for.
std::size_t wholePages(std::size_t size) {
    constexpr std::size_t kPage = 4096;
    return size > SIZE_MAX - kPage ? SIZE_MAX : (size + kPage - 1) & ~(kPage - 1);
}

}  // namespace

// A size of 0 still maps one page, because mmap refuses an empty length.
BigBuffer::BigBuffer(std::size_t size) : mapped_(wholePages(std::max<std::size_t>(size, 1))) {
    void* const data = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(data);
    adviseHugePages(data_, mapped_);
}

// The source is left with a null pointer and size 0, which its destructor takes as nothing to
// unmap.
BigBuffer::BigBuffer(BigBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

BigBuffer& BigBuffer::operator=(BigBuffer&& other) noexcept {
    // Without this test, moving a buffer onto itself would unmap the memory it is about to keep.
    if (this != &other) {
        if (data_ != nullptr) {
            munmap(data_, mapped_);
        }
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

BigBuffer::~BigBuffer() {
    if (data_ != nullptr) {
        munmap(data_, mapped_);
    }
}

// Keeps the contents up to the smaller of both sizes. On false the old mapping is still there and
// unchanged; on true it may have moved, so pointers and views into it are no longer valid.
bool BigBuffer::resize(std::size_t size) {
    const std::size_t mapped = wholePages(std::max<std::size_t>(size, 1));
    if (mapped == SIZE_MAX) {
        return false;
    }
#if defined(MREMAP_MAYMOVE)
    void* const moved = mremap(data_, mapped_, mapped, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        return false;
    }
    data_ = static_cast<char*>(moved);
    mapped_ = mapped;
    adviseHugePages(data_, mapped_);
#else
    // Without mremap the old and new blocks exist side by side until the copy is done.
    BigBuffer larger;
    try {
        larger = BigBuffer(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(larger.data_, data_, std::min(mapped, mapped_));
    *this = std::move(larger);
#endif
    return true;
}

// ---- signals and temporary names -------------------------------------------

SignalsBlocked::SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
}

SignalsBlocked::~SignalsBlocked() {
    // Puts back the saved mask instead of unblocking everything, so signals blocked before stay
    // blocked. Signals that arrived meanwhile are delivered now.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

// mkostemp replaces the six X characters in place, hence the writable, null-terminated copy. path
// is set only on success; otherwise -1 is returned.
int makeTemp(const std::string& prefix, std::string& path) {
    std::vector<char> name(prefix.begin(), prefix.end());
    for (int i = 0; i < 6; ++i) {
        name.push_back('X');
    }
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        path = name.data();
    }
    return fd;
}

// ---- reading and writing ---------------------------------------------------

int openInput(const std::string& name) {
    if (name == "-") {
        return STDIN_FILENO;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        throw Failure(withError("cannot open '" + name + "'", errno));
    }
    return fd;
}

void closeInput(int fd, const std::string& name) {
    // Decided by name, as in openInput, so standard input stays open.
    if (name != "-") {
        close(fd);
    }
}

// May return fewer bytes than asked for; for a nonzero size, 0 means end of input. A read
// interrupted by a signal is tried again.
std::size_t readSome(int fd, char* into, std::size_t size, const std::string& name) {
    constexpr std::size_t kMaxRead = std::size_t{1} << 30U;
    for (;;) {
        const ssize_t got = ::read(fd, into, std::min(size, kMaxRead));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw Failure(withError("error reading " + name, errno));
        }
    }
}

Writer::Writer(int fd, std::string name, std::size_t bufferSize)
    : fd_(fd), name_(std::move(name)), buffer_(new char[bufferSize]), capacity_(bufferSize) {}

void Writer::writeOut(const char* data, std::size_t size) {
    constexpr std::size_t kMaxWrite = std::size_t{1} << 30U;
    // write may accept only part of the data, so the loop goes on from where it stopped.
    // 3,000,000,000 bytes take at least three calls because of the 1 GiB cap.
    while (size > 0) {
        const ssize_t done = ::write(fd_, data, std::min(size, kMaxWrite));
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(withError("error writing " + name_, errno));
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

void Writer::writeSlow(const char* data, std::size_t size) {
    // Buffered bytes go out first to keep the output in order. With a capacity of 100 and 30 bytes
    // held, a piece of 250 is then written directly, while one of 80 is copied and stays buffered.
    flush();
    if (size >= capacity_) {
        writeOut(data, size);
    } else {
        std::memcpy(buffer_.get(), data, size);
        used_ = size;
    }
}

void Writer::flush() {
    const std::size_t size = used_;
    // Cleared before writing, so that a flush after a failed one does not write the same bytes
    // again.
    used_ = 0;
    writeOut(buffer_.get(), size);
}

Reader::Reader(int fd, std::string name, char delimiter, std::size_t bufferSize)
    : fd_(fd), name_(std::move(name)), delimiter_(delimiter), buffer_(bufferSize), capacity_(bufferSize) {}

// The line excludes its delimiter and points into the buffer, so it is valid only until the next
// call, which may move or remap the data. Unread bytes lie between begin_ and end_.
bool Reader::next(std::string_view& line) {
    std::size_t scanned = begin_;
    for (;;) {
        const void* const found = std::memchr(buffer_.data() + scanned, delimiter_, end_ - scanned);
        if (found != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            line = std::string_view(buffer_.data() + begin_, at - begin_);
            begin_ = at + 1;
            return true;
        }
        if (atEnd_) {
            if (begin_ == end_) {
                return false;
            }
            // A last line without a delimiter is still returned; the call after it finds begin_
            // equal to end_ and returns false.
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        // Keep the partial line, at the front of a buffer large enough.
        const std::size_t partial = end_ - begin_;
        // Growing a full buffer leaves room for the read below, so that a result of 0 can only
        // mean end of input.
        if (partial == capacity_) {
            grow();
        } else if (begin_ != 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, partial);
        }
        begin_ = 0;
        end_ = partial;
        // The partial line is known to hold no delimiter, so the search resumes behind it. With 8
        // bytes "abc\ndefg" and "abc" already returned, "defg" moves to the front and the search
        // starts at 4.
        scanned = partial;
        const std::size_t got = readSome(fd_, buffer_.data() + end_, capacity_ - end_, name_);
        end_ += got;
        atEnd_ = got == 0;
    }
}

// Called when the buffer holds one partial line, from its start.
void Reader::grow() {
    // The first test keeps the doubling from wrapping around.
    if (capacity_ > SIZE_MAX / 2 || !buffer_.resize(capacity_ * 2)) {
        throw Failure("out of memory: a line of more than " + std::to_string(capacity_) + " bytes in " + name_ +
                      " does not fit in the memory this program can address");
    }
    capacity_ *= 2;
}

// ---- temporary files ---------------------------------------------------------

TempFiles::TempFiles(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {
    if (dirs_.empty()) {
        const char* const tmpdir = std::getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe)
        // An unset or empty TMPDIR gives /tmp, so dirs_ is never empty and create can index it and
        // divide by its size.
        dirs_.emplace_back(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp");
    }
}

int TempFiles::create(std::string& dir) {
    dir = dirs_[next_];
    // Directories are used in turn, 0, 1, 2, 0 for three, and the turn advances even if creation
    // then fails. The caller owns the returned descriptor.
    next_ = (next_ + 1) % dirs_.size();
#if defined(O_TMPFILE)
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    const int anonymous = ::open(dir.c_str(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (anonymous >= 0) {
        return anonymous;
    }
#endif
    std::string path;
    // Held until return, so no signal that can be blocked ends the process between creating the
    // name and unlinking it, which would leave the file behind.
    const SignalsBlocked blocked;
    const int fd = makeTemp(dir + "/lcutil-sort.", path);
    if (fd < 0) {
        throw Failure(withError("cannot create a temporary file in '" + dir + "'", errno));
    }
    unlink(path.c_str());
    return fd;
}

// Bytes still held by a Writer must be flushed first, or they would land at the new position.
void rewind(int fd, const std::string& name) {
    if (lseek(fd, 0, SEEK_SET) != 0) {
        throw Failure(withError("error rewinding " + name, errno));
    }
}

void closeFile(int fd) {
    close(fd);
}

}  // namespace lcsort
