// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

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
    "The obsolete key form +POS1 [-POS2] is read as GNU sort reads it (fields and\n"
    "characters counted from 0). Long options may be abbreviated.\n"
    "\n"
    "-n is GNU sort's numeric sort, which lcutil-sort does not do: it is an error,\n"
    "as are GNU sort's other ordering options (-d -g -h -i -M -R -V, --sort), also\n"
    "as letters of a key, and --batch-size, --compress-program, --debug,\n"
    "--files0-from and --random-source.\n"
    "\n"
    "Exit status: 0 on success; 1 when -c or -C finds a disorder, or for a value\n"
    "of --check or --sort that is none of its words; 2 on a bad option, an\n"
    "unreadable file, a full disk, a write error or when memory runs out (then a\n"
    "replaced output file is left as it was).\n";

// For errors in how the command line is written. Functions here that throw Failure directly leave
// the hint about --help out.
[[noreturn]] void bad(const std::string& message) {
    throw Failure(message + " (try --help)");
}

// A decimal number of at most `max`.
bool parseNumber(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    // Without this test an empty text would pass as 0. Blanks and signs are refused too, unlike in
    // leadingNumber.
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        const auto d = static_cast<std::uint64_t>(digit - '0');
        // Tests before multiplying, so `value` cannot pass `max` or wrap. With max 4294967295 and
        // value 429496729, the digit 5 is accepted and 6 is refused.
        if (value > (max - d) / 10U) {
            return false;
        }
        value = value * 10U + d;
    }
    return true;
}

bool oneOf(const char* set, char c) {
    // strchr also finds the zero byte that ends `set`, so a zero byte must be ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// A number as strtoumax reads one: blanks, an optional +, decimal digits.
// `end` is where the digits stop, 0 when there are none.
struct LeadingNumber {
    // Holds UINT64_MAX once `overflow` is set.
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
        // The flag stays set once a digit does not fit, but the scan goes on, so that `end` still
        // marks where the suffix begins.
        number.overflow = number.overflow || number.value > (UINT64_MAX - digit) / 10U;
        number.value = number.overflow ? UINT64_MAX : number.value * 10U + digit;
    }
    // Blanks or a + with no digits after them count as no number at all: `end` is 0, and the
    // caller sees the whole text as the suffix.
    number.end = at == first ? 0 : at;
    return number;
}

// Multiplies by 1024^powers; true on overflow.
bool scale(std::uint64_t& value, unsigned powers) {
    for (unsigned i = 0; i < powers; ++i) {
        // Tests before multiplying, so the product never wraps. A value of 0 passes whatever the
        // power.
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
        // Without digits the text must open with a unit letter. "K" gets the value 1 and, as `end`
        // is 0, is then its own suffix, giving 1024; "b" or "%" alone is an error.
        if (text.empty() || !oneOf(units, text[0])) {
            throw Failure("invalid " + option + " argument '" + text + "'");
        }
        number.value = 1;
    }
    const std::string suffix = text.substr(number.end);
    bool overflow = number.overflow;
    std::uint64_t value = number.value;
    if (suffix.empty()) {
        // scale() stands on the left of || so that it runs even when the number has already
        // overflowed. "10" becomes 10240.
        overflow = scale(value, 1) || overflow;
    } else if (suffix.size() == 1 && oneOf(units, suffix[0])) {
        const auto index = static_cast<unsigned>(std::strchr(units, suffix[0]) - units);
        // The first eight letters are pairs of lower and upper case, so G at index 5 gives 5 / 2 +
        // 1 = 3 powers. From P on there is one letter per unit: P at index 8 gives 5 and Y at 11
        // gives 8. "1Z" is too large for 64 bits, while "0Z" is 0.
        overflow = scale(value, index < 8U ? index / 2U + 1U : index - 3U) || overflow;
    } else if (!overflow && suffix == "%") {
        const double bytes = static_cast<double>(physicalMemory()) * static_cast<double>(value) / 100.0;
        // Converting a double that is out of range to an integer is undefined, so the range is
        // tested first. UINT64_MAX rounds to 2^64 as a double, hence the strict comparison. 50% of
        // 8 GiB gives 4 GiB.
        overflow = !(bytes < static_cast<double>(UINT64_MAX));
        value = overflow ? 0 : static_cast<std::uint64_t>(bytes);
    } else if (overflow || suffix != "b") {
        throw Failure("invalid suffix in " + option + " argument '" + text + "'");
    }
    // The comparison with SIZE_MAX matters where size_t is narrower than 64 bits. setBufferSize
    // relies on it when it casts the result.
    if (overflow || value > SIZE_MAX) {
        throw Failure(option + " argument '" + text + "' too large");
    }
    return value;
}

// An option's file or folder: never empty (an empty value never takes the
// next argument's place).
std::string nonEmpty(std::string value, const char* what) {
    if (value.empty()) {
        // No file call is made; the message is built as if one had failed with ENOENT on the name
        // ''.
        throw Failure(withError(std::string(what) + " ''", ENOENT));
    }
    return value;
}

unsigned parseThreads(const std::string& text) {
    std::uint64_t value = 0;
    // 0 and numbers above 32 bits are errors, but a valid number above 256 is quietly lowered to
    // 256.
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

// An option of GNU sort that lcutil-sort does not implement: the first one
// given is reported once the command line has been read (as GNU sort
// reads all of it before it refuses a combination), unless --help or
// --version comes first.
class Unsupported : public Failure {
public:
    using Failure::Failure;
};

std::string unsupportedMessage(const std::string& option, char letter) {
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
    std::string message = "option " + option + " is " + what + ", which lcutil-sort does not do";
    if (letter == 'n') {
        message += "; to order by the first COUNT bytes use --prefix=COUNT";
    } else if (letter == 'h') {
        message += "; for help use --help";
    }
    return message + " (try --help)";
}

[[noreturn]] void unsupported(char letter) {
    throw Unsupported(unsupportedMessage(std::string("-") + letter, letter));
}

// Long options: GNU sort's, then lcutil-sort's own. A name may be cut short
// where that leaves one of GNU sort's names (as GNU sort allows), else one
// of lcutil-sort's.
enum class Takes { nothing, value, optionalValue };
struct LongOption {
    const char* name;
    Takes takes;
    char letter;  // the short option it stands for, else 0
    bool gnu;
};
constexpr LongOption kLongOptions[] = {
    {"ignore-leading-blanks", Takes::nothing, 'b', true},
    {"check", Takes::optionalValue, 0, true},
    {"compress-program", Takes::value, 0, true},
    {"debug", Takes::nothing, 0, true},
    {"dictionary-order", Takes::nothing, 'd', true},
    {"ignore-case", Takes::nothing, 'f', true},
    {"files0-from", Takes::value, 0, true},
    {"general-numeric-sort", Takes::nothing, 'g', true},
    {"ignore-nonprinting", Takes::nothing, 'i', true},
    {"key", Takes::value, 'k', true},
    {"merge", Takes::nothing, 'm', true},
    {"month-sort", Takes::nothing, 'M', true},
    {"numeric-sort", Takes::nothing, 'n', true},
    {"human-numeric-sort", Takes::nothing, 'h', true},
    {"version-sort", Takes::nothing, 'V', true},
    {"random-sort", Takes::nothing, 'R', true},
    {"random-source", Takes::value, 0, true},
    {"sort", Takes::value, 0, true},
    {"output", Takes::value, 'o', true},
    {"reverse", Takes::nothing, 'r', true},
    {"stable", Takes::nothing, 's', true},
    {"batch-size", Takes::value, 0, true},
    {"buffer-size", Takes::value, 'S', true},
    {"field-separator", Takes::value, 't', true},
    {"temporary-directory", Takes::value, 'T', true},
    {"unique", Takes::nothing, 'u', true},
    {"zero-terminated", Takes::nothing, 'z', true},
    {"parallel", Takes::value, 0, true},
    {"help", Takes::nothing, 0, true},
    {"version", Takes::nothing, 0, true},
    {"prefix", Takes::value, 0, false},
};

// The option `name` (without "--") stands for, or nullptr with the error
// in `error`.
const LongOption* findLong(const std::string& name, std::string& error) {
    for (const LongOption& option : kLongOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    for (const bool gnu : {true, false}) {
        std::vector<const LongOption*> found;
        for (const LongOption& option : kLongOptions) {
            if (option.gnu == gnu && std::string_view(option.name).substr(0, name.size()) == name) {
                found.push_back(&option);
            }
        }
        if (found.size() == 1) {
            return found[0];
        }
        if (found.size() > 1) {
            error = "option '--" + name + "' is ambiguous; possibilities:";
            for (const LongOption* option : found) {
                error += std::string(" '--") + option->name + "'";
            }
            return nullptr;
        }
    }
    error = "unrecognized option '--" + name + "'";
    return nullptr;
}

// GNU's reading of an option's value against a list: the whole word or an
// abbreviation of words that mean the same. Returns the meaning, -1 for
// none, -2 for an abbreviation of words that mean different things.
int matchArgument(const std::string& value, const std::vector<std::pair<const char*, int>>& words) {
    int meaning = -1;
    for (const auto& [word, wordMeaning] : words) {
        if (value == word) {
            return wordMeaning;
        }
        if (std::string_view(word).substr(0, value.size()) == value) {
            if (meaning >= 0 && meaning != wordMeaning) {
                return -2;
            }
            meaning = wordMeaning;
        }
    }
    return meaning;
}

// An invalid value of --check or --sort (`meaning` -1 or -2 as from
// matchArgument): GNU sort exits 1 for these.
[[noreturn]] void invalidArgument(int meaning, const std::string& value, const char* option, const char* valid) {
    throw BadArgument(std::string(meaning == -2 ? "ambiguous" : "invalid") + " argument '" + value + "' for '--" +
                      option + "'\nValid arguments are:\n" + valid + "Try 'lcutil-sort --help' for more information.");
}

// _POSIX2_VERSION as GNU sort reads it (200809 where unset or not a number).
long posix2Version() {
    const char* const text = std::getenv("_POSIX2_VERSION");  // NOLINT(concurrency-mt-unsafe)
    long version = 200809;
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (*end == '\0') {
            version = value;
        }
    }
    return version;
}

class Parser {
public:
    Parser(int argc, char** argv)
        : argc_(argc),
          argv_(argv),
          posixlyCorrect_(std::getenv("POSIXLY_CORRECT") != nullptr),  // NOLINT(concurrency-mt-unsafe)
          traditional_(!(200112 <= posix2Version() && posix2Version() < 200809)) {}
    Options& result() { return options_; }
    [[nodiscard]] const std::string& unsupported() const { return unsupported_; }

    // The value of an option: attached (`-oFILE`, `--output=FILE`, even
    // when empty after the '='), or the next argument.
    std::string valueOf(const std::string& name, const char* attached) {
        if (attached != nullptr) {
            return attached;
        }
        if (index_ + 1 >= argc_) {
            bad(name.size() == 2 ? "option requires an argument -- '" + name.substr(1) + "'"
                                 : "option '" + name + "' requires an argument");
        }
        return argv_[++index_];
    }

    // Applies option `letter`; returns true when it consumed the rest of `arg`.
    bool shortOption(char letter, const char* rest) {
        const char* const attached = *rest == '\0' ? nullptr : rest;
        switch (letter) {
            case 'o':
                setOutput(valueOf("-o", attached));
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
            case 'C':
                setCheck(letter);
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
                addKey(valueOf("-k", attached));
                return true;
            case 't':
                options_.separator = parseSeparator(valueOf("-t", attached), options_.separator);
                return true;
            case 'y':
                skipSolarisY(attached);
                return true;
            case 'n':
            case 'd':
            case 'g':
            case 'h':
            case 'i':
            case 'M':
            case 'R':
            case 'V':
                note(unsupportedMessage(std::string("-") + letter, letter));
                return false;
            default:
                bad(std::string("invalid option -- '") + letter + "'");
        }
    }

    // Returns false for --help and --version, which end the parsing.
    bool longOption(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        const std::string given = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const char* const attached = equals == std::string::npos ? nullptr : arg.c_str() + equals + 1;
        std::string error;
        const LongOption* const option = findLong(given, error);
        if (option == nullptr) {
            bad(error);
        }
        const std::string name = std::string("--") + option->name;
        if (option->takes == Takes::nothing && attached != nullptr) {
            bad("option '" + name + "' doesn't allow an argument");
        }
        if (name == "--help") {
            options_.help = true;
            return false;
        }
        if (name == "--version") {
            options_.version = true;
            return false;
        }
        if (name == "--check") {
            checkOption(attached);
        } else if (name == "--sort") {
            sortOption(valueOf(name, attached));
        } else if (name == "--parallel") {
            options_.threads = parseThreads(valueOf(name, attached));
        } else if (name == "--prefix") {
            options_.prefix = parsePrefix(valueOf(name, attached));
        } else if (name == "--output") {
            setOutput(valueOf(name, attached));
        } else if (name == "--buffer-size") {
            setBufferSize(parseSize(valueOf(name, attached), name));
        } else if (name == "--temporary-directory") {
            options_.tempDirs.push_back(nonEmpty(valueOf(name, attached), kNoTempDir));
        } else if (name == "--key") {
            addKey(valueOf(name, attached));
        } else if (name == "--field-separator") {
            options_.separator = parseSeparator(valueOf(name, attached), options_.separator);
        } else if (option->letter != 0) {
            letterOption(*option, name);
        } else {
            unimplemented(name, attached);
        }
        return true;
    }

    void run() {
        bool optionsDone = false;
        for (; index_ < argc_; ++index_) {
            const std::string arg = argv_[index_];
            // POSIXLY_CORRECT: the arguments after the first file are files.
            const bool file = optionsDone || (posixlyCorrect_ && !options_.inputs.empty() && !outputAfterFile(arg));
            if (file || arg == "-" || arg.size() < 2 || arg[0] != '-') {
                if (file || !obsoleteKey(arg)) {
                    options_.inputs.push_back(arg);
                }
            } else if (arg == "--") {
                optionsDone = true;
            } else if (arg[1] == '-') {
                if (!longOption(arg)) {
                    return;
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

    // --check[=WORD].
    void checkOption(const char* attached) {
        const int meaning = attached == nullptr
                                ? 'c'
                                : matchArgument(attached, {{"quiet", 'C'}, {"silent", 'C'}, {"diagnose-first", 'c'}});
        if (meaning < 0) {
            invalidArgument(meaning, attached, "check", "  - 'quiet', 'silent'\n  - 'diagnose-first'\n");
        }
        setCheck(static_cast<char>(meaning));
    }
    // --sort=WORD: every word is an ordering lcutil-sort does not do.
    void sortOption(const std::string& value) {
        const int meaning = matchArgument(value, {{"general-numeric", 'g'},
                                                  {"human-numeric", 'h'},
                                                  {"month", 'M'},
                                                  {"numeric", 'n'},
                                                  {"random", 'R'},
                                                  {"version", 'V'}});
        if (meaning < 0) {
            invalidArgument(meaning, value, "sort",
                            "  - 'general-numeric'\n  - 'human-numeric'\n  - 'month'\n  - 'numeric'\n"
                            "  - 'random'\n  - 'version'\n");
        }
        note(unsupportedMessage("--sort=" + value, static_cast<char>(meaning)));
    }
    // A long option without a value that stands for a letter.
    void letterOption(const LongOption& option, const std::string& name) {
        if (std::strchr("dghiMnRV", option.letter) != nullptr) {
            note(unsupportedMessage(name, option.letter));
        } else {
            shortOption(option.letter, "");
        }
    }
    // --batch-size, --compress-program, --debug, --files0-from and
    // --random-source: their values read (and the last two given once) as
    // GNU sort reads them, then refused.
    void unimplemented(const std::string& name, const char* attached) {
        if (name != "--debug") {
            const std::string value = valueOf(name, attached);
            if ((name == "--compress-program" || name == "--random-source") && !once(name, value)) {
                bad(name == "--compress-program" ? "multiple compress programs specified"
                                                 : "multiple random sources specified");
            }
        }
        note("option " + name + " of GNU sort is not implemented by lcutil-sort (try --help)");
    }

    // Given more than once, the largest size counts, as in GNU sort.
    void setBufferSize(std::uint64_t size) {
        options_.bufferSize = std::max(options_.bufferSize, static_cast<std::size_t>(size));
        options_.bufferSizeGiven = true;
    }
    // -o more than once: the same name only.
    void setOutput(const std::string& name) {
        if (outputGiven_ && name != options_.output) {
            bad("multiple output files specified");
        }
        options_.output = nonEmpty(name, kOpenFailed);
        outputGiven_ = true;
    }
    // -c and -C (or --check=quiet) exclude each other.
    void setCheck(char letter) {
        if (checkLetter_ != 0 && checkLetter_ != letter) {
            bad("options '-cC' are incompatible");
        }
        checkLetter_ = letter;
        options_.check = letter == 'C' ? Check::quiet : Check::diagnose;
    }
    void addKey(const std::string& text) {
        try {
            options_.keys.push_back(parseKey(text, lcsort::unsupported));
        } catch (const Unsupported& error) {
            note(error.what());
        }
    }
    void note(const std::string& message) {
        if (unsupported_.empty()) {
            unsupported_ = message;
        }
    }
    // True the first time `option` is given, or when given the same value.
    bool once(const std::string& option, const std::string& value) {
        std::string& seen = option == "--compress-program" ? compressProgram_ : randomSource_;
        if (!seen.empty() && seen != value) {
            return false;
        }
        seen = value;
        return true;
    }
    // -y (Solaris): ignored, with its value when that is all digits.
    void skipSolarisY(const char* attached) {
        if (attached != nullptr) {
            return;
        }
        const std::string value = valueOf("-y", nullptr);
        if (value.find_first_not_of("0123456789") != std::string::npos) {
            --index_;  // not a number: an operand
        }
    }
    // With POSIXLY_CORRECT and the obsolete usage, -o FILE may follow a file.
    [[nodiscard]] bool outputAfterFile(const std::string& arg) const {
        return traditional_ && options_.check == Check::none && arg.size() >= 2 && arg[0] == '-' && arg[1] == 'o' &&
               (arg.size() > 2 || index_ + 1 != argc_);
    }
    // +POS1 [-POS2] as a key, where GNU sort reads it so: by default, and
    // with POSIXLY_CORRECT or a _POSIX2_VERSION of 200112 to 200808 only when
    // a -POS2 follows (without POSIXLY_CORRECT). False: `arg` is a file.
    bool obsoleteKey(const std::string& arg) {
        if (arg.empty() || arg[0] != '+') {
            return false;
        }
        const bool withEnd = index_ + 1 < argc_ && argv_[index_ + 1][0] == '-' && argv_[index_ + 1][1] >= '0' &&
                             argv_[index_ + 1][1] <= '9';
        traditional_ = traditional_ || (withEnd && !posixlyCorrect_);
        if (!traditional_) {
            return false;
        }
        Key key;
        try {
            if (!parseObsoleteKey(arg, withEnd ? argv_[index_ + 1] : nullptr, key, lcsort::unsupported)) {
                return false;
            }
        } catch (const Unsupported& error) {
            note(error.what());
        }
        if (withEnd) {
            ++index_;
        }
        options_.keys.push_back(key);
        return true;
    }

    Options options_;
    int argc_;
    char** argv_;
    int index_ = 1;
    bool posixlyCorrect_;
    bool traditional_;
    bool outputGiven_ = false;
    char checkLetter_ = 0;
    std::string compressProgram_;
    std::string randomSource_;
    std::string unsupported_;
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
    if (!parser.unsupported().empty()) {
        throw Failure(parser.unsupported());
    }
    if (options.inputs.empty()) {
        options.inputs.emplace_back("-");
    }
    if (options.check != Check::none) {
        const char letter = options.check == Check::quiet ? 'C' : 'c';
        if (options.inputs.size() > 1) {
            bad("extra operand '" + options.inputs[1] + "' not allowed with -" + letter);
        }
        if (!options.output.empty()) {
            bad(std::string("options '-") + letter + "o' are incompatible");
        }
        options.merge = false;  // -c and -C check the one input, merged or not
    }
    return options;
}

}  // namespace lcsort
