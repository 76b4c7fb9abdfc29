// SPDX-License-Identifier: MIT
// Writes about BYTES bytes of file-path lines to standard output, with each
// letter a-z or A-Z flipped to the other case at random: the input of
// bench/sort-vs-gnu. The same SEED gives the same bytes.
// usage: sort_lines BYTES [SEED]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15U;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

std::uint64_t next() {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    return state;
}

std::size_t below(std::size_t n) {
    return static_cast<std::size_t>(next() % n);
}

std::string word() {
    static const char* const kSyllables[] = {
        "lib",  "src",  "usr",   "share", "doc", "bin",   "conf", "test", "data", "py",  "core",  "net", "io",
        "util", "main", "app",   "web",   "log", "cache", "img",  "font", "x",    "gnu", "linux", "arm", "dev",
        "home", "user", "local", "opt",   "var", "tmp",   "ma",   "ke",   "ro",   "ti",  "na"};
    std::string text;
    const std::size_t parts = 1 + below(3);
    for (std::size_t i = 0; i < parts; ++i) {
        text += kSyllables[below(sizeof kSyllables / sizeof kSyllables[0])];
        if (below(6) == 0) {
            text += below(2) == 0 ? '-' : '_';
        }
    }
    if (below(4) == 0) {
        text += std::to_string(below(1000));
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: sort_lines BYTES [SEED]\n", stderr);
        return 2;
    }
    const std::uint64_t bytes = std::strtoull(argv[1], nullptr, 10);
    if (argc > 2) {
        state ^= std::strtoull(argv[2], nullptr, 10) * 0xD1B54A32D192ED03U;
    }
    // Directories of a few levels, shared by many files, as on a real disk.
    std::vector<std::string> dirs;
    for (int i = 0; i < 50000; ++i) {
        std::string dir = i < 50 ? std::string() : dirs[below(dirs.size())];
        dir += "/" + word();
        dirs.push_back(dir);
    }
    static const char* const kExtensions[] = {".c", ".h", ".py", ".txt", ".html", ".png", ".so", ".gz", ".md", ""};
    std::string buffer;
    std::uint64_t written = 0;
    while (written < bytes) {
        std::string line = dirs[below(dirs.size())] + "/" + word() + kExtensions[below(10)];
        std::uint64_t bits = next();
        for (char& c : line) {
            if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                if ((bits & 1U) != 0) {
                    c = static_cast<char>(c ^ 0x20);
                }
                bits >>= 1U;
                if (bits == 0) {
                    bits = next();
                }
            }
        }
        line += '\n';
        buffer += line;
        written += line.size();
        if (buffer.size() >= (1U << 20U)) {
            std::fwrite(buffer.data(), 1, buffer.size(), stdout);
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
