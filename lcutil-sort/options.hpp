// SPDX-License-Identifier: MIT
// lcutil-sort's command line: GNU sort's letters where GNU sort has them.
#ifndef LCUTIL_SORT_OPTIONS_HPP
#define LCUTIL_SORT_OPTIONS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keys.hpp"

namespace lcsort {

enum class Check { none, diagnose, quiet };

struct Options {
    std::vector<std::string> inputs;    // "-" is standard input; never empty after parsing
    std::string output;                 // -o FILE; empty for standard output
    std::vector<std::string> tempDirs;  // -T DIR, in the order given
    std::size_t bufferSize = 0;         // -S SIZE in bytes (the largest given), when bufferSizeGiven
    bool bufferSizeGiven = false;       // false: the default buffer
    unsigned threads = 0;               // --parallel=N; 0 for the default
    std::size_t prefix = SIZE_MAX;      // --prefix=COUNT: order by the first COUNT bytes
    char delimiter = '\n';              // -z: '\0'
    Check check = Check::none;          // -c, -C
    bool reverse = false;               // -r
    bool unique = false;                // -u
    bool merge = false;                 // -m
    bool blanks = false;                // -b
    std::vector<Key> keys;              // -k, in the order given
    int separator = kBlankFields;       // -t
    bool help = false;
    bool version = false;
};

// Parses argv the way GNU sort does (options and files in any order,
// bundled letters, "--" ends the options). Throws Failure on a bad command
// line.
Options parseOptions(int argc, char** argv);

// The text of --help.
const char* helpText();

}  // namespace lcsort

#endif  // LCUTIL_SORT_OPTIONS_HPP
