// lcutil-sort: sorts lines with lcUtil's case-insensitive comparison.
//
// Reads every input in full before writing anything, so an error never
// leaves partial output behind.

#include <lcUtil.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Runs as one pass: main parses the arguments into an Options, gathers the lines of every input
// into a single vector, sorts that vector in place and writes it out. Inputs are appended in
// command-line order, so ties between lines of different files keep that order too. Helpers report
// failure as text, where an empty string means success, and main passes that text to fail, which
// prints it and supplies the exit status.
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
                 "0x80-0xFF compare by value. A line that holds a zero byte is compared up to\n"
                 "that byte and written out whole.\n"
                 "\n"
                 "  -n COUNT  order by the first COUNT bytes only (0 to 4294967295)\n"
                 "  -h        show this help\n"
                 "\n"
                 "Exit status: 0 on success, 2 on a bad option or an unreadable file.\n",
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
    // The limit is checked after each digit, so value is at most 4294967295 before the next
    // multiplication and at most 42949672959 after it. The 64-bit total therefore cannot wrap
    // however long the text is; "4294967296" is rejected at its last digit.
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

// Appends the lines of `stream` to `lines`; returns false on a read error.
bool readLines(std::FILE* stream, std::vector<std::string>& lines) {
    std::string content;
    char buffer[1U << 16U];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        content.append(buffer, got);
    }
    // fread returns 0 both at end of file and on an error, so only ferror tells them apart.
    // Testing it before the split leaves `lines` untouched when a read fails.
    if (std::ferror(stream) != 0) {
        return false;
    }
    std::size_t start = 0;
    // A newline ends a line rather than separating two: "a\nb\n" and "a\nb" both give "a" and "b",
    // and "\n" gives one empty line. Without a final newline, start ends up at content.size() + 1,
    // which also stops the loop.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        lines.emplace_back(content, start, end - start);
        start = end + 1;
    }
    return true;
}

// Reads one named input ("-" is standard input); returns an error message or "".
std::string readInput(const std::string& name, std::vector<std::string>& lines) {
    if (name == "-") {
        return readLines(stdin, lines) ? std::string() : "error reading standard input: " + describe(errno);
    }
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        return "cannot open '" + name + "': " + describe(errno);
    }
    const bool ok = readLines(file, lines);
    // Saved before fclose, which may set errno itself and hide the cause of the read error.
    const int readErrno = errno;
    std::fclose(file);
    return ok ? std::string() : "error reading '" + name + "': " + describe(readErrno);
}

// When error is empty and help is false, inputs holds at least one name. After an early return it
// may be empty.
struct Options {
    std::optional<std::uint32_t> count;  // set by -n
    std::vector<std::string> inputs;     // "-" is standard input
    bool help = false;
    std::string error;  // non-empty when the command line is wrong
};

// Stops at the first help request or error, so whichever comes first on the command line decides.
// A repeated -n overwrites the earlier count.
Options parseArguments(int argc, char** argv) {
    Options options;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" must be caught here, before the option tests. After "--" names such as "-n"
        // are files, but "-" still means standard input, because readInput decides that by name.
        if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        } else if (arg.rfind("-n", 0) == 0) {
            // Takes both "-n5" and "-n 5". In the second form the next argument is consumed
            // whatever it looks like, so "-n -h" reports an invalid COUNT '-h' instead of showing
            // the help.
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

// The sort must be stable because lines that differ only in case compare equal, as do "ab" and "A"
// with a count of 1. A count of 0 makes all lines equal and so keeps the input order, while no
// count at all compares whole lines.
void sortLines(std::vector<std::string>& lines, std::optional<std::uint32_t> count) {
    if (count) {
        const std::uint32_t n = *count;
        std::stable_sort(lines.begin(), lines.end(), [n](const std::string& a, const std::string& b) {
            return _VokNCompareISOLatin1(a.c_str(), b.c_str(), n) < 0;
        });
    } else {
        std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return _VokCompareISOLatin1(a.c_str(), b.c_str()) < 0;
        });
    }
}

}  // namespace

namespace {

// Bytes in and out unchanged on every system: Windows would otherwise turn
// "\n" into "\r\n" on output and drop "\r" on input.
void useBinaryStandardStreams() {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any reading or writing on these streams, so that no byte passes through
    // in text mode.
    useBinaryStandardStreams();
    const Options options = parseArguments(argc, argv);
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    if (!options.error.empty()) {
        return fail(options.error);
    }

    std::vector<std::string> lines;
    for (const std::string& name : options.inputs) {
        const std::string error = readInput(name, lines);
        if (!error.empty()) {
            return fail(error);
        }
    }
    sortLines(lines, options.count);

    for (const std::string& line : lines) {
        // Written by size, not as a C string, so a line with a zero byte comes out whole. The
        // newline is added to every line, including a last one that had none in its input.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    // The results of fwrite and fputc are not checked in the loop: ferror keeps an earlier
    // failure, and fflush brings out one still waiting in the buffer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return fail("error writing standard output: " + describe(errno));
    }
    return 0;
}
