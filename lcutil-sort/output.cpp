// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "failure.hpp"

namespace lcsort {

// ---- the named temporary output file, removed on a signal -----------------

namespace {

constexpr std::size_t kMaxPath = 4096;
char cleanupPath[kMaxPath];             // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<bool> cleanupArmed{false};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
// The signals whose default action ends the program and that a user or a
// limit sends; faults (SIGSEGV and the like) are left to their handlers.
constexpr int kCleanupSignals[] = {
    SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGPIPE, SIGVTALRM, SIGPROF,
#if defined(SIGPOLL)
    SIGPOLL,
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
};

extern "C" void onSignal(int signal) {
    if (cleanupArmed.load()) {
        unlink(cleanupPath);
    }
    std::signal(signal, SIG_DFL);  // NOLINT(cert-err33-c)
    std::raise(signal);            // NOLINT(cert-err33-c)
}

void arm(const std::string& path) {
    if (path.size() >= kMaxPath) {
        throw Failure("path too long: '" + path + "'");
    }
    std::memcpy(cleanupPath, path.c_str(), path.size() + 1);
    cleanupArmed.store(true);
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// "dir/" of "dir/base", "" for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool inProc(const std::string& folder) {
#if defined(__linux__)
    constexpr long kProcMagic = 0x9fa0;  // PROC_SUPER_MAGIC
    struct statfs info {};
    return statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kProcMagic;
#else
    static_cast<void>(folder);
    return false;
#endif
}

// Follows symbolic links from `path` to the path of what they name, which
// need not exist. Sets `opaque` where the path cannot be known: a link in
// /proc (/dev/stdout is /proc/self/fd/1, whose target is an open file, not
// a path), or too many links.
std::string followLinks(std::string path, bool& opaque) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        const std::string folder = folderOf(path);
        if (inProc(folder)) {
            opaque = true;
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = readlink(path.c_str(), target.data(), target.size());
        if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) {
            opaque = true;
            return path;
        }
        target.resize(static_cast<std::size_t>(size));
        path = target[0] == '/' ? target : folder + target;
    }
    opaque = true;
    return path;
}

bool writable(const std::string& path, int how) {
    return faccessat(AT_FDCWD, path.empty() ? "." : path.c_str(), how, AT_EACCESS) == 0;
}

// A name for a temporary file in `folder` beside `base`: ".base.lcutil-sort."
// where that and 6 more characters fit a file name, else ".lcutil-sort.".
std::string tempPrefix(const std::string& folder, const std::string& base) {
    long nameMax = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) {
        nameMax = 255;
    }
    const std::string full = "." + base + ".lcutil-sort.";
    return folder + (full.size() + 6 <= static_cast<std::size_t>(nameMax) ? full : std::string(".lcutil-sort."));
}

// "/proc/self/fd/N": links an anonymous file into a folder (linkat with
// AT_SYMLINK_FOLLOW), which needs no privilege, unlike AT_EMPTY_PATH.
std::string procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// 6 characters that make a fresh name likely.
std::string randomSuffix() {
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t value = (static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 20U)) +
                          counter.fetch_add(0x9E3779B9U);
    const char* const digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix.push_back(digits[value % 62U]);
        value /= 62U;
    }
    return suffix;
}

// Closes a descriptor at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Holds the signals that end the program (kCleanupSignals) on this thread
// while it lives; one that arrives meanwhile acts when they are released.
class TerminationHeld {
public:
    TerminationHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanupSignals) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &old_);
    }
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;
    TerminationHeld(TerminationHeld&&) = delete;
    TerminationHeld& operator=(TerminationHeld&&) = delete;
    ~TerminationHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_{};
};

// Writes all that is left of `from` into the file `path` (opened now, with
// O_TRUNC), as GNU sort writes its output. From the truncation to the last
// byte the signals that end the program are held: FILE is never left
// short by one, which takes effect once the copy is whole.
void copyInto(int from, const std::string& fromName, const std::string& path, const std::string& name) {
    const TerminationHeld held;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw Failure(withError("open failed: " + name, errno));
    }
    Descriptor output(fd);
    constexpr std::size_t kBuffer = std::size_t{1} << 20U;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    Writer writer(fd, name, 1);
    for (;;) {
        const std::size_t got = readSome(from, buffer.get(), kBuffer, fromName);
        if (got == 0) {
            break;
        }
        writer.write(buffer.get(), got);
    }
    writer.flush();
    if (close(output.release()) != 0) {
        throw Failure(withError("error writing " + name, errno));
    }
}

}  // namespace

void installSignalCleanup() {
    std::signal(SIGXFSZ, SIG_IGN);  // NOLINT(cert-err33-c)
    for (const int signal : kCleanupSignals) {
        struct sigaction action {};
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) {  // NOLINT(cppcoreguidelines-pro-type-union-access)
            continue;                     // as a shell leaves it for a background job
        }
        action.sa_handler = onSignal;  // NOLINT(cppcoreguidelines-pro-type-union-access)
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// ---- the output --------------------------------------------------------------

Output::Output(std::string path, TempFiles& temps) : path_(std::move(path)), temps_(temps) {
    if (path_.empty()) {
        writeName_ = name_ = "standard output";
        fd_ = STDOUT_FILENO;
        return;
    }
    writeName_ = name_ = quoted(path_);
    const auto openFailed = [&](int error) { throw Failure(withError("open failed: " + name_, error)); };
    struct stat info {};
    const bool exists = stat(path_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        openFailed(errno);
    }
    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            openFailed(EISDIR);
        }
        if (!writable(path_, W_OK)) {
            openFailed(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            mode_ = Mode::direct;
            return;
        }
    }
    bool opaque = false;
    target_ = followLinks(path_, opaque);
    struct stat resolved {};
    const bool same = !exists || (lstat(target_.c_str(), &resolved) == 0 && resolved.st_dev == info.st_dev &&
                                  resolved.st_ino == info.st_ino);
    const std::string folder = folderOf(target_);
    if (!writable(folder, W_OK | X_OK)) {
        if (!exists) {
            openFailed(errno);
        }
        mode_ = Mode::copy;
        return;
    }
    if (opaque || !same || (exists && info.st_nlink != 1)) {
        mode_ = Mode::copy;
        return;
    }
    mode_ = Mode::replace;
    createBeside(folder, target_.substr(folder.size()), exists, info);
}

void Output::createBeside(const std::string& folder, const std::string& base, bool exists, const struct stat& info) {
    mode_t mode = 0;
    if (exists) {
        mode = info.st_mode & 07777U;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666U & ~mask;
    }
#if defined(O_TMPFILE)
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0 && access(procPath(fd_).c_str(), F_OK) == 0) {
        anonymous_ = true;
    } else if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
#endif
    if (fd_ < 0) {
        const SignalsBlocked blocked;
        fd_ = makeTemp(tempPrefix(folder, base), temp_);
        if (fd_ < 0) {
            const int error = errno;
            if (exists) {  // write through FILE itself instead
                mode_ = Mode::copy;
                return;
            }
            throw Failure(withError("open failed: " + name_, error));
        }
        try {
            arm(temp_);
        } catch (...) {
            discardTemp();
            throw;
        }
    }
    // A constructor that throws runs no destructor: the file goes here.
    try {
        if (exists && (info.st_uid != geteuid() || info.st_gid != getegid()) &&
            fchown(fd_, info.st_uid, info.st_gid) != 0) {
            discardTemp();  // the new file could not keep FILE's owner or group
            mode_ = Mode::copy;
            return;
        }
        if (fchmod(fd_, mode) != 0) {
            throw Failure(withError("cannot set the mode of a temporary file beside " + name_, errno));
        }
    } catch (...) {
        discardTemp();
        throw;
    }
}

void Output::discardTemp() {
    const SignalsBlocked blocked;
    if (!temp_.empty()) {
        cleanupArmed.store(false);
        unlink(temp_.c_str());
        temp_.clear();
    }
    if (fd_ > STDERR_FILENO) {
        close(fd_);
    }
    fd_ = -1;
    anonymous_ = false;
}

Output::~Output() {
    if (mode_ == Mode::replace) {
        discardTemp();
    } else if (fd_ > STDERR_FILENO) {
        close(fd_);
    }
}

int Output::open() {
    if (fd_ >= 0) {
        return fd_;
    }
    if (mode_ == Mode::copy) {
        std::string dir;
        fd_ = temps_.create(dir);
        writeName_ = "a temporary file in '" + dir + "'";
    } else {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            throw Failure(withError("open failed: " + name_, errno));
        }
    }
    return fd_;
}

void Output::commit() {
    if (mode_ == Mode::replace) {
        commitReplace();
    } else if (mode_ == Mode::copy) {
        commitCopy();
    }
}

void Output::commitReplace() {
    if (!linkAndRename()) {
        // FILE is a mount point (a file bound over another): write it through.
        const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (fd < 0) {
            throw Failure(withError("cannot read back a temporary file beside " + name_, errno));
        }
        const Descriptor input(fd);
        copyInto(fd, "a temporary file beside " + name_, path_, name_);
        discardTemp();
    }
    mode_ = Mode::standard;
}

// Gives the anonymous file a name: FILE's where there is no FILE yet
// (then nothing is left to rename), else a temporary name beside it.
void Output::nameAnonymous() {
    const std::string source = procPath(fd_);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return;
    }
    if (errno != EEXIST) {
        throw Failure(withError("cannot write " + name_, errno));
    }
    const std::string folder = folderOf(target_);
    const std::string prefix = tempPrefix(folder, target_.substr(folder.size()));
    constexpr int kTries = 100;
    for (int attempt = 0;; ++attempt) {
        std::string name = prefix + randomSuffix();
        if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = std::move(name);
            arm(temp_);
            return;
        }
        if (errno != EEXIST || attempt == kTries) {
            throw Failure(withError("cannot write " + name_, errno));
        }
    }
}

bool Output::linkAndRename() {
    // No handled signal comes between naming the new file and renaming it.
    const SignalsBlocked blocked;
    if (anonymous_) {
        nameAnonymous();
    }
    const int fd = fd_;
    fd_ = -1;
    anonymous_ = false;
    if (close(fd) != 0) {
        throw Failure(withError("error writing " + name_, errno));
    }
    if (!temp_.empty()) {
        if (rename(temp_.c_str(), target_.c_str()) != 0) {
            if (errno == EBUSY || errno == EXDEV) {
                return false;
            }
            throw Failure(withError("cannot replace " + name_, errno));
        }
        cleanupArmed.store(false);
        temp_.clear();
    }
    return true;
}

void Output::commitCopy() {
    const int spool = open();
    rewind(spool, writeName_);
    copyInto(spool, writeName_, path_, name_);
}

}  // namespace lcsort
