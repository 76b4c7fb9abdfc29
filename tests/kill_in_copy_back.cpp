// SPDX-License-Identifier: MIT
// SIGTERM while lcutil-sort copies a sorted file back into FILE (-o FILE
// FILE, FILE with a second hard link, so written in place): FILE must be
// the old content or the sorted content afterwards, never anything else.
// Each run restores FILE, waits (inotify) for the sort to truncate it, the
// start of the copy back, and sends SIGTERM after a random delay of up to
// the time a copy back took in a first, undisturbed run: every delay is a
// valid moment, and most fall inside the copy. Prints how many runs the
// signal reached in the copy back (killed, FILE sorted) and how many had
// finished first.
//   kill_in_copy_back PATH-TO-lcutil-sort RUNS
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "kill_in_copy_back: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

std::string readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        die("open " + path);
    }
    std::string content;
    constexpr std::size_t kBlock = std::size_t{1} << 20U;
    for (;;) {
        const std::size_t at = content.size();
        content.resize(at + kBlock);
        const ssize_t got = ::read(fd, content.data() + at, kBlock);
        if (got < 0) {
            die("read " + path);
        }
        content.resize(at + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    close(fd);
    return content;
}

// Rewrites the file in place (its inode and links kept).
void rewrite(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        die("open " + path);
    }
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0) {
            die("write " + path);
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    close(fd);
}

pid_t start(const std::string& tool, const std::string& file) {
    const pid_t pid = fork();
    if (pid < 0) {
        die("fork");
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        dup2(null, STDIN_FILENO);
        std::string o = "-o";
        std::string parallel = "--parallel=1";
        std::string toolCopy = tool;
        std::string fileCopy = file;
        std::string input = file;
        char* args[] = {toolCopy.data(), parallel.data(), o.data(), fileCopy.data(), input.data(), nullptr};
        execv(tool.c_str(), args);
        _exit(127);
    }
    return pid;
}

// Waits for a modification of the watched file (the truncation that starts
// the copy back), or for the child to end first; true for the former.
bool awaitModify(int watch, pid_t pid) {
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        const int got = poll(&ready, 1, 10);
        if (got > 0) {
            alignas(inotify_event) char events[4096];
            if (read(watch, events, sizeof events) > 0) {
                return true;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "kill_in_copy_back: the sort ended (status %d) before writing FILE\n", status);
            std::exit(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kill_in_copy_back PATH-TO-lcutil-sort RUNS\n", stderr);
        return 2;
    }
    const std::string tool = argv[1];
    const long runs = std::strtol(argv[2], nullptr, 10);
    const char* tmp = std::getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe)
    std::string base = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kill_in_copy_back.XXXXXX";
    if (mkdtemp(base.data()) == nullptr) {
        die("mkdtemp");
    }
    const std::string file = base + "/file";
    const std::string link = base + "/link";

    // 1.3 MB of lines in random order, and their sorted form.
    std::mt19937_64 random(20270102);
    std::ostringstream lines;
    for (int i = 0; i < 40000; ++i) {
        lines << "line " << random() % 1000000007U << " of the input to sort again\n";
    }
    const std::string old = lines.str();
    std::ofstream(file, std::ios::binary) << old;
    if (::link(file.c_str(), link.c_str()) != 0) {
        die("link");
    }
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, file.c_str(), IN_MODIFY) < 0) {
        die("inotify");
    }

    // The undisturbed run: the sorted content, and how long a copy back takes.
    char events[4096];
    while (read(watch, events, sizeof events) > 0) {
    }
    pid_t pid = start(tool, file);
    awaitModify(watch, pid);
    const auto copyStart = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto copyTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - copyStart);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kill_in_copy_back: the undisturbed sort failed (status %d)\n", status);
        return 1;
    }
    const std::string sorted = readFile(file);
    if (sorted.size() != old.size() || sorted == old) {
        std::fputs("kill_in_copy_back: the undisturbed sort did not sort\n", stderr);
        return 1;
    }

    long inCopy = 0;
    long finished = 0;
    long oldKept = 0;
    long bad = 0;
    std::uniform_int_distribution<long> delay(0, std::max<long>(copyTime.count(), 100));
    for (long run = 0; run < runs; ++run) {
        rewrite(file, old);
        while (read(watch, events, sizeof events) > 0) {
        }
        pid = start(tool, file);
        awaitModify(watch, pid);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        const std::string now = readFile(file);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        if (now == sorted && killed) {
            ++inCopy;
        } else if (now == sorted && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++finished;
        } else if (now == old && killed) {
            ++oldKept;
        } else {
            ++bad;
            std::fprintf(stderr, "run %ld: status %d, FILE has %zu bytes of %zu, neither old nor sorted\n", run, status,
                         now.size(), old.size());
        }
    }
    std::printf(
        "%ld runs (a copy back takes %lld us): %ld killed in the copy back with FILE sorted, %ld finished "
        "before the signal, %ld killed with FILE old, %ld left FILE otherwise\n",
        runs, static_cast<long long>(copyTime.count()), inCopy, finished, oldKept, bad);
    unlink(link.c_str());
    unlink(file.c_str());
    rmdir(base.c_str());
    return bad == 0 ? 0 : 1;
}
