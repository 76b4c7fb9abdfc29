// SPDX-License-Identifier: MIT
// The haystacks and needles of the search benchmarks, from this machine's
// own files, read when called: licenses (/usr/share/common-licenses), docs
// (plain-text files under /usr/share/doc), paths (the files under /usr, one
// a line). Needles are words of 3 to 32 bytes drawn from a haystack with
// their case flipped: found ones first occur in its second half; absent
// ones are such words with two bytes put in, found nowhere.
#ifndef LCUTIL_BENCH_SEARCH_INPUTS_H
#define LCUTIL_BENCH_SEARCH_INPUTS_H

#include <lcUtil.hpp>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lcutil_bench {

constexpr std::size_t kNpos = std::string_view::npos;
constexpr std::size_t kHaystackBytes = std::size_t{1} << 20U;  // at most 1 MiB of each haystack
constexpr std::size_t kNeedles = 24;

inline std::string flipCase(std::string_view bytes) {
    std::string flipped(bytes);
    for (char& byte : flipped) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value | 0x20U) - 0x61U < 26U) {
            byte = static_cast<char>(value ^ 0x20U);
        }
    }
    return flipped;
}

// The file's bytes, or nothing if it holds a zero byte (strcasestr would
// stop there) or cannot be read.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find('\0') == std::string::npos ? bytes : std::string();
}

// The regular files under `root` (symbolic links left out), sorted.
inline std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator
             it(root, std::filesystem::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Files read whole, one after another, up to kHaystackBytes; `accept`
// picks the files by name.
template <class Accept>
std::string concatenate(const std::vector<std::filesystem::path>& files, Accept accept) {
    std::string text;
    for (const auto& file : files) {
        if (text.size() >= kHaystackBytes) {
            break;
        }
        if (accept(file)) {
            text += readText(file);
        }
    }
    text.resize(std::min(text.size(), kHaystackBytes));
    return text;
}

// Every path under /usr, one a line: an even sample of them, sorted, up to
// kHaystackBytes.
inline std::string pathList() {
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator
             it("/usr", std::filesystem::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    std::size_t total = 0;
    for (const auto& path : paths) {
        total += path.size() + 1;
    }
    const std::size_t stride = std::max<std::size_t>(1, total / kHaystackBytes + 1);
    std::string list;
    for (std::size_t i = 0; i < paths.size(); i += stride) {
        list += paths[i];
        list += '\n';
    }
    return list;
}

struct Query {
    std::string needle;  // the word with its case flipped
    std::string exact;   // the bytes the text holds where it is found (memmem's needle)
};

struct SearchCase {
    std::string name;
    std::string text;
    std::vector<Query> queries;
    double bytesSearched = 0;  // up to and including each match, or the whole text
};

inline bool isWordByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value | 0x20U) - 0x61U < 26U || (value >= '0' && value <= '9');
}

// The distinct words of 3 to 32 bytes in the text.
inline std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && isWordByte(text[end])) {
            ++end;
        }
        if (end - at >= 3 && end - at <= 32) {
            words.emplace_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// Found: words whose first occurrence lies in the text's second half.
// Absent: words with two bytes put in their middle, found nowhere.
inline SearchCase makeCase(const std::string& name, const std::string& text, bool found) {
    SearchCase result{name, text, {}, 0};
    std::vector<std::string> words = wordsOf(text);
    std::mt19937 random(found ? 1U : 2U);
    std::shuffle(words.begin(), words.end(), random);
    for (const std::string& word : words) {
        if (result.queries.size() == kNeedles) {
            break;
        }
        if (found) {
            const std::size_t at = lcutil::find(text, word);
            if (at < text.size() / 2) {
                continue;
            }
            result.queries.push_back({flipCase(word), text.substr(at, word.size())});
            result.bytesSearched += static_cast<double>(at + word.size());
        } else {
            std::string absent = word;
            absent.insert(absent.size() / 2, "zq");
            absent.resize(std::min<std::size_t>(absent.size(), 32));
            if (lcutil::find(text, absent) != kNpos) {
                continue;
            }
            result.queries.push_back({flipCase(absent), absent});
            result.bytesSearched += static_cast<double>(text.size());
        }
    }
    return result;
}

// The three haystacks, each up to kHaystackBytes.
struct Haystack {
    const char* name;
    std::string text;
};

inline std::vector<Haystack> haystacks() {
    std::vector<Haystack> all;
    all.push_back({"licenses", concatenate(filesUnder("/usr/share/common-licenses"),
                                           [](const std::filesystem::path&) { return true; })});
    all.push_back({"docs", concatenate(filesUnder("/usr/share/doc"), [](const std::filesystem::path& file) {
                       const std::string extension = file.extension().string();
                       return extension != ".gz" && extension != ".xz" && extension != ".bz2" && extension != ".png" &&
                              extension != ".jpg" && extension != ".pdf";
                   })});
    all.push_back({"paths", pathList()});
    return all;
}

}  // namespace lcutil_bench

#endif
