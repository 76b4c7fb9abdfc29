// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "failure.hpp"
#include "system.hpp"

namespace lcsort {
namespace {

const char* const kHelp =
    "usage: lcutil-sort [OPTION]... [FILE]...\n"
    "\n"
    "Sorts the lines of the FILEs (standard input when none is named, or for -)\n"
    "ignoring the case of the ASCII letters a-z only, in the same order in every\n"
    "locale: the order of `LC_ALL=C sort -f -s`. Equal lines keep their input order.\n"
    "Letters fold to upper case, so _ [ \\ ] ^ ` sort after the letters; bytes\n"
    "0x80-0xFF compare by value. Lines are compared over their whole length: a\n"
    "zero byte is an ordinary byte that orders before every other byte, and a\n"
    "line that is the start of another sorts first.\n"
    "\n"
    "  -o, --output=FILE      write to FILE (through symbolic links), replaced\n"
    "                         only when the sort succeeds where it can be (else\n"
    "                         written once all input is read); may be an input\n"
    "  -r, --reverse          reverse the order (equal lines still keep their order)\n"
    "  -k, --key=POS1[,POS2]  order by the key from POS1 to POS2 (the line's end\n"
    "                         when none); several -k are compared in turn. POS is\n"
    "                         F[.C][b][r]: field F, character C (1 when none; in\n"
    "                         POS2 0 or none is the field's end), b ignores the\n"
    "                         key's leading blanks, r reverses it; a key without\n"
    "                         letters of its own takes -b and -r\n"
    "  -t, --field-separator=SEP\n"
    "                         fields end at the byte SEP ('\\0' for a zero byte);\n"
    "                         without -t a field is a run of blanks and the\n"
    "                         non-blanks after it\n"
    "  -b, --ignore-leading-blanks\n"
    "                         ignore the leading blanks of every key (no -k: of\n"
    "                         the line)\n"
    "  -u, --unique           output only the first of each group of equal lines\n"
    "                         (equal on the keys, with -k)\n"
    "  -c, --check            check that the input is sorted; report the first\n"
    "                         disorder and exit 1\n"
    "  -C, --check=quiet      the same, silently\n"
    "  -m, --merge            merge inputs that are already sorted\n"
    "  -S, --buffer-size=SIZE use about SIZE bytes of memory; suffixes b K M G T\n"
    "                         P E (powers of 1024, K when none) or % of the\n"
    "                         memory; 0 for the least\n"
    "  -T, --temporary-directory=DIR\n"
    "                         temporary files in DIR (default $TMPDIR, else /tmp)\n"
    "      --parallel=N       sort with N threads (default: the CPUs this process\n"
    "                         may use, at most 8)\n"
    "  -z, --zero-terminated  lines end in a zero byte, not a newline\n"
    "  -s, --stable           accepted: the sort is always stable\n"
    "  -f, --ignore-case      accepted: lcutil-sort always ignores the case of a-z\n"
    "      --prefix=COUNT     order by the first COUNT bytes of each line only\n"
    "      --help             show this help\n"
    "      --version          show the version\n"
    "\n"
    "Keys compare in the same order as lines, and lines equal on every key keep\n"
    "their input order: the order of `LC_ALL=C sort -f -s` with the same keys.\n"
    "\n"
    "-n is GNU sort's numeric sort, which lcutil-sort does not do: it is an error,\n"
    "as are GNU sort's other ordering options (-d -g -h -i -M -R -V), also as\n"
    "letters of a key.\n"
    "\n"
    "Exit status: 0 on success; 1 when -c or -C finds a disorder; 2 on a bad\n"
    "option, an unreadable file, a full disk, a write error or when memory runs\n"
    "out (then a replaced output file is left as it was).\n";

[[noreturn]] void bad(const std::string& message) {
    throw Failure(message + " (try --help)");
}

// A decimal number of at most `max`.
bool parseNumber(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        const auto d = static_cast<std::uint64_t>(digit - '0');
        if (value > (max - d) / 10U) {
            return false;
        }
        value = value * 10U + d;
    }
    return true;
}

bool oneOf(const char* set, char c) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// A number as strtoumax reads one: blanks, an optional +, decimal digits.
// `end` is where the digits stop, 0 when there are none.
struct LeadingNumber {
    std::uint64_t value = 0;
    bool overflow = false;
    std::size_t end = 0;
};

LeadingNumber leadingNumber(const std::string& text) {
    LeadingNumber number;
    std::size_t at = 0;
    while (at < text.size() && oneOf(" \t\n\v\f\r", text[at])) {
        ++at;
    }
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        number.overflow = number.overflow || number.value > (UINT64_MAX - digit) / 10U;
        number.value = number.overflow ? UINT64_MAX : number.value * 10U + digit;
    }
    number.end = at == first ? 0 : at;
    return number;
}

// Multiplies by 1024^powers; true on overflow.
bool scale(std::uint64_t& value, unsigned powers) {
    for (unsigned i = 0; i < powers; ++i) {
        if (value > UINT64_MAX / 1024U) {
            return true;
        }
        value *= 1024U;
    }
    return false;
}

// GNU sort's SIZE, read as GNU sort reads it: a number, then b (bytes), %
// (of the physical memory) or one of k K m M g G t T P E Z Y (powers of
// 1024); no suffix is K. A suffix letter alone counts 1 of its unit ("K" is
// 1024). `option` is the name given, for the message.
std::uint64_t parseSize(const std::string& text, const std::string& option) {
    const char* const units = "kKmMgGtTPEZY";  // in order of size: K is 1024^1, Y 1024^8
    LeadingNumber number = leadingNumber(text);
    if (number.end == 0) {
        if (text.empty() || !oneOf(units, text[0])) {
            throw Failure("invalid " + option + " argument '" + text + "'");
        }
        number.value = 1;
    }
    const std::string suffix = text.substr(number.end);
    bool overflow = number.overflow;
    std::uint64_t value = number.value;
    if (suffix.empty()) {
        overflow = scale(value, 1) || overflow;
    } else if (suffix.size() == 1 && oneOf(units, suffix[0])) {
        const auto index = static_cast<unsigned>(std::strchr(units, suffix[0]) - units);
        overflow = scale(value, index < 8U ? index / 2U + 1U : index - 3U) || overflow;
    } else if (!overflow && suffix == "%") {
        const double bytes = static_cast<double>(physicalMemory()) * static_cast<double>(value) / 100.0;
        overflow = !(bytes < static_cast<double>(UINT64_MAX));
        value = overflow ? 0 : static_cast<std::uint64_t>(bytes);
    } else if (overflow || suffix != "b") {
        throw Failure("invalid suffix in " + option + " argument '" + text + "'");
    }
    if (overflow || value > SIZE_MAX) {
        throw Failure(option + " argument '" + text + "' too large");
    }
    return value;
}

// An option's file or folder: never empty (an empty value never takes the
// next argument's place).
std::string nonEmpty(std::string value, const char* what) {
    if (value.empty()) {
        throw Failure(withError(std::string(what) + " ''", ENOENT));
    }
    return value;
}

unsigned parseThreads(const std::string& text) {
    std::uint64_t value = 0;
    if (!parseNumber(text, std::numeric_limits<std::uint32_t>::max(), value) || value == 0) {
        bad("invalid number of threads '" + text + "': expected a number from 1 on");
    }
    return value > 256 ? 256U : static_cast<unsigned>(value);
}

// A COUNT beyond what size_t holds is more than any line in memory.
std::size_t parsePrefix(const std::string& text) {
    std::uint64_t value = 0;
    if (!parseNumber(text, UINT64_MAX, value)) {
        bad("invalid COUNT '" + text + "': expected a number from 0 to 18446744073709551615");
    }
    return value > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(value);
}

[[noreturn]] void unsupported(char letter) {
    const char* what = "an ordering option of GNU sort";
    switch (letter) {
        case 'n':
            what = "GNU sort's numeric sort";
            break;
        case 'g':
            what = "GNU sort's general numeric sort";
            break;
        case 'h':
            what = "GNU sort's human-numeric sort";
            break;
        default:
            break;
    }
    std::string message = std::string("option -") + letter + " is " + what + ", which lcutil-sort does not do";
    if (letter == 'n') {
        message += "; to order by the first COUNT bytes use --prefix=COUNT";
    } else if (letter == 'h') {
        message += "; for help use --help";
    }
    bad(message);
}

class Parser {
public:
    Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}
    Options& result() { return options_; }

    // The value of an option: attached (`-oFILE`, `--output=FILE`, even
    // when empty after the '='), or the next argument.
    std::string valueOf(const std::string& name, const char* attached) {
        if (attached != nullptr) {
            return attached;
        }
        if (index_ + 1 >= argc_) {
            bad("option " + name + " needs a value");
        }
        return argv_[++index_];
    }

    // Applies option `letter`; returns true when it consumed the rest of `arg`.
    bool shortOption(char letter, const char* rest) {
        const char* const attached = *rest == '\0' ? nullptr : rest;
        switch (letter) {
            case 'o':
                options_.output = nonEmpty(valueOf("-o", attached), kOpenFailed);
                return true;
            case 'S':
                setBufferSize(parseSize(valueOf("-S", attached), "-S"));
                return true;
            case 'T':
                options_.tempDirs.push_back(nonEmpty(valueOf("-T", attached), kNoTempDir));
                return true;
            case 'r':
                options_.reverse = true;
                return false;
            case 'u':
                options_.unique = true;
                return false;
            case 'c':
                options_.check = Check::diagnose;
                return false;
            case 'C':
                options_.check = Check::quiet;
                return false;
            case 'm':
                options_.merge = true;
                return false;
            case 'z':
                options_.delimiter = '\0';
                return false;
            case 's':
            case 'f':
                return false;
            case 'b':
                options_.blanks = true;
                return false;
            case 'k':
                options_.keys.push_back(parseKey(valueOf("-k", attached), unsupported));
                return true;
            case 't':
                options_.separator = parseSeparator(valueOf("-t", attached), options_.separator);
                return true;
            case 'n':
            case 'd':
            case 'g':
            case 'h':
            case 'i':
            case 'M':
            case 'R':
            case 'V':
                unsupported(letter);
            default:
                bad(std::string("unknown option '-") + letter + "'");
        }
    }

    // Applies --key, --field-separator or --ignore-leading-blanks; false
    // for another option.
    bool keyOption(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const char* const attached = equals == std::string::npos ? nullptr : arg.c_str() + equals + 1;
        if (name == "--key") {
            options_.keys.push_back(parseKey(valueOf(name, attached), unsupported));
        } else if (name == "--field-separator") {
            options_.separator = parseSeparator(valueOf(name, attached), options_.separator);
        } else if (name == "--ignore-leading-blanks" && attached == nullptr) {
            options_.blanks = true;
        } else {
            return false;
        }
        return true;
    }

    void longOption(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const char* const attached = equals == std::string::npos ? nullptr : arg.c_str() + equals + 1;
        const auto noValue = [&] {
            if (attached != nullptr) {
                bad("option '" + name + "' takes no value");
            }
        };
        if (name == "--output") {
            options_.output = nonEmpty(valueOf(name, attached), kOpenFailed);
        } else if (name == "--buffer-size") {
            setBufferSize(parseSize(valueOf(name, attached), name));
        } else if (name == "--temporary-directory") {
            options_.tempDirs.push_back(nonEmpty(valueOf(name, attached), kNoTempDir));
        } else if (name == "--parallel") {
            options_.threads = parseThreads(valueOf(name, attached));
        } else if (name == "--prefix") {
            options_.prefix = parsePrefix(valueOf(name, attached));
        } else if (name == "--check") {
            const std::string how = attached == nullptr ? "diagnose-first" : attached;
            if (how == "quiet" || how == "silent") {
                options_.check = Check::quiet;
            } else if (how == "diagnose-first") {
                options_.check = Check::diagnose;
            } else {
                bad("invalid argument '" + how + "' for --check");
            }
        } else if (name == "--reverse") {
            noValue();
            options_.reverse = true;
        } else if (name == "--unique") {
            noValue();
            options_.unique = true;
        } else if (name == "--merge") {
            noValue();
            options_.merge = true;
        } else if (name == "--zero-terminated") {
            noValue();
            options_.delimiter = '\0';
        } else if (name == "--stable" || name == "--ignore-case") {
            noValue();
        } else if (name == "--help") {
            options_.help = true;
        } else if (name == "--version") {
            options_.version = true;
        } else {
            bad("unknown option '" + name + "'");
        }
    }

    void run() {
        bool optionsDone = false;
        for (; index_ < argc_; ++index_) {
            const std::string arg = argv_[index_];
            if (optionsDone || arg == "-" || arg.size() < 2 || arg[0] != '-') {
                options_.inputs.push_back(arg);
            } else if (arg == "--") {
                optionsDone = true;
            } else if (arg[1] == '-') {
                if (!keyOption(arg)) {
                    longOption(arg);
                }
            } else {
                for (std::size_t i = 1; i < arg.size(); ++i) {
                    if (shortOption(arg[i], argv_[index_] + i + 1)) {
                        break;
                    }
                }
            }
        }
    }

private:
    static constexpr const char* kOpenFailed = "open failed:";
    static constexpr const char* kNoTempDir = "cannot create a temporary file in";

    // Given more than once, the largest size counts, as in GNU sort.
    void setBufferSize(std::uint64_t size) {
        options_.bufferSize = std::max(options_.bufferSize, static_cast<std::size_t>(size));
        options_.bufferSizeGiven = true;
    }

    Options options_;
    int argc_;
    char** argv_;
    int index_ = 1;
};

}  // namespace

const char* helpText() {
    return kHelp;
}

Options parseOptions(int argc, char** argv) {
    Parser parser(argc, argv);
    parser.run();
    Options& options = parser.result();
    if (options.help || options.version) {
        return options;
    }
    if (options.inputs.empty()) {
        options.inputs.emplace_back("-");
    }
    if (options.check != Check::none) {
        if (!options.output.empty()) {
            bad("options -c/-C and -o cannot be used together");
        }
        if (options.merge) {
            bad("options -c/-C and -m cannot be used together");
        }
        if (options.inputs.size() > 1) {
            bad("extra operand '" + options.inputs[1] + "': -c/-C checks one file");
        }
    }
    return options;
}

}  // namespace lcsort
