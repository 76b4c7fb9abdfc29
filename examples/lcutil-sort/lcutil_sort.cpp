// SPDX-License-Identifier: MIT
// lcutil-sort: sorts lines with lcUtil's case-insensitive comparison.
//
// Reads every input in full into one buffer before writing anything, so an
// error never leaves partial output behind. Each line is a (start, length)
// pair into that buffer, compared as a length-counted view.

#include <lcUtil.hpp>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr const char* kProgram = "lcutil-sort";

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: %s [-n COUNT] [FILE...]\n"
                 "\n"
                 "Sorts the lines of the FILEs (standard input when none is named, or for -)\n"
                 "ignoring the case of the ASCII letters a-z only, in the same order in every\n"
                 "locale, and writes them to standard output. Equal lines keep their input order.\n"
                 "Letters fold to upper case, so _ [ \\ ] ^ ` sort after the letters; bytes\n"
                 "0x80-0xFF compare by value. Lines are compared over their whole length: a\n"
                 "zero byte is an ordinary byte that orders before every other byte, and a\n"
                 "line that is the start of another sorts first.\n"
                 "\n"
                 "  -n COUNT  order by the first COUNT bytes only (0 to 4294967295)\n"
                 "  -h        show this help\n"
                 "\n"
                 "Exit status: 0 on success; 2 on a bad option, an unreadable file or when\n"
                 "memory runs out (then nothing is written), and 2 on a write error, this\n"
                 "help included.\n",
                 kProgram);
}

// The program is single-threaded, so strerror's shared buffer is safe here.
std::string describe(int error) {
    return std::strerror(error);  // NOLINT(concurrency-mt-unsafe)
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return kExitUsage;
}

// Accepts decimal digits only, 0 to 4294967295.
std::optional<std::uint32_t> parseCount(std::string_view text) {
    constexpr std::uint64_t kMax = UINT32_MAX;
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10U + static_cast<std::uint64_t>(digit - '0');
        if (value > kMax) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

#if defined(_WIN32)
// Lines are bytes: no newline translation and no end-of-file byte.
void useBinaryStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}
#else
void useBinaryStreams() {}
#endif

// Appends all of `stream` to `buffer`; returns false on a read error.
bool readAll(std::FILE* stream, std::string& buffer) {
    char chunk[1U << 16U];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        buffer.append(chunk, got);
    }
    return std::ferror(stream) == 0;
}

// Appends one named input ("-" is standard input) to `buffer`, ending it
// with a newline; returns an error message or "".
std::string readInput(const std::string& name, std::string& buffer) {
    const std::size_t before = buffer.size();
    std::string error;
    if (name == "-") {
        if (!readAll(stdin, buffer)) {
            error = "error reading standard input: " + describe(errno);
        }
    } else {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            return "cannot open '" + name + "': " + describe(errno);
        }
        // Room for the whole file at once, where its size is known.
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(name, sizeError);
        if (!sizeError && size < buffer.max_size() - buffer.size()) {
            buffer.reserve(buffer.size() + static_cast<std::size_t>(size) + 1U);
        }
        if (!readAll(file, buffer)) {
            error = "error reading '" + name + "': " + describe(errno);
        }
        std::fclose(file);
    }
    if (buffer.size() != before && buffer.back() != '\n') {
        buffer.push_back('\n');  // a last line without a newline gets one
    }
    return error;
}

// One line: where it starts in the buffer and how many bytes it has, without
// its newline. Offset is std::uint32_t when the buffer is below 4 GiB.
template <typename Offset>
struct Line {
    Offset start;
    Offset length;
};

// Sorts the lines of `buffer` (every line ends with a newline) and writes
// them; returns false on a write error.
template <typename Offset>
bool sortAndWrite(const std::string& buffer, std::optional<std::uint32_t> count) {
    std::vector<Line<Offset>> lines;
    lines.reserve(static_cast<std::size_t>(std::count(buffer.begin(), buffer.end(), '\n')));
    for (std::size_t start = 0; start < buffer.size();) {
        const std::size_t end = buffer.find('\n', start);
        lines.push_back({static_cast<Offset>(start), static_cast<Offset>(end - start)});
        start = end + 1;
    }

    const std::string_view text = buffer;
    const std::size_t limit = count ? std::size_t{*count} : std::string_view::npos;
    // Lines that compare equal keep their input order, which is the order
    // of their starts: std::sort then needs no extra buffer.
    std::sort(lines.begin(), lines.end(), [text, limit](const Line<Offset>& a, const Line<Offset>& b) {
        const std::string_view first(text.data() + a.start, std::min<std::size_t>(a.length, limit));
        const std::string_view second(text.data() + b.start, std::min<std::size_t>(b.length, limit));
        const int order = lcutil::compare(first, second);
        return order < 0 || (order == 0 && a.start < b.start);
    });

    for (const Line<Offset>& line : lines) {
        std::fwrite(buffer.data() + line.start, 1, std::size_t{line.length} + 1U, stdout);  // with its newline
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

struct Options {
    std::optional<std::uint32_t> count;  // set by -n
    std::vector<std::string> inputs;     // "-" is standard input
    bool help = false;
    std::string error;  // non-empty when the command line is wrong
};

Options parseArguments(int argc, char** argv) {
    Options options;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        } else if (arg.rfind("-n", 0) == 0) {
            std::string value = arg.substr(2);
            if (value.empty()) {
                if (i + 1 == argc) {
                    options.error = "option -n needs a COUNT (try -h)";
                    return options;
                }
                value = argv[++i];
            }
            options.count = parseCount(value);
            if (!options.count) {
                options.error = "invalid COUNT '" + value + "': expected a number from 0 to 4294967295";
                return options;
            }
        } else {
            options.error = "unknown option '" + arg + "' (try -h)";
            return options;
        }
    }
    if (options.inputs.empty()) {
        options.inputs.emplace_back("-");
    }
    return options;
}

// Reads, sorts and writes; returns the exit status. std::bad_alloc passes
// through to main.
int run(int argc, char** argv) {
    const Options options = parseArguments(argc, argv);
    if (options.help) {
        printUsage(stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            return fail("error writing standard output: " + describe(errno));
        }
        return 0;
    }
    if (!options.error.empty()) {
        return fail(options.error);
    }

    std::string buffer;
    for (const std::string& name : options.inputs) {
        const std::string error = readInput(name, buffer);
        if (!error.empty()) {
            return fail(error);
        }
    }
    const bool written = buffer.size() <= std::numeric_limits<std::uint32_t>::max()
                             ? sortAndWrite<std::uint32_t>(buffer, options.count)
                             : sortAndWrite<std::size_t>(buffer, options.count);
    if (!written) {
        return fail("error writing standard output: " + describe(errno));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    useBinaryStreams();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Nothing has been written: output starts only after the sort.
        std::fputs(kProgram, stderr);
        std::fputs(": out of memory\n", stderr);
        return kExitUsage;
    }
}
