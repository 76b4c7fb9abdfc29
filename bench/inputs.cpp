// SPDX-License-Identifier: MIT
#include "inputs.h"

#include <random>

namespace lcutil_bench {

namespace {

// Builds the string pairs and name lists that the benchmarks compare. makePair draws letters from
// a fixed-seed generator, copies them and alters the copy as the pattern asks, with otherCase and
// anotherLetter making the single-byte changes. comparedPositions works out from the same pattern
// and length where a comparison of that pair is decided, so a change to where makePair puts a
// difference must be made there too.
char otherCase(char letter) {
    // ASCII cases differ only in bit 0x20: 'A' (0x41) becomes 'a' (0x61) and back. This holds for
    // letters alone, which is all makePair generates.
    return static_cast<char>(letter ^ 0x20);
}

// A letter that differs from `letter` even when case is ignored.
char anotherLetter(char letter) {
    // Without the wrap, 'z' + 1 would be '{', not a letter. 'Z' also gives 'a', which differs from
    // it in either case.
    return letter == 'z' || letter == 'Z' ? 'a' : static_cast<char>(letter + 1);
}

}  // namespace

std::pair<std::string, std::string> makePair(Pattern pattern, std::size_t length) {
    // Seeded anew on each call, before the pattern is looked at, so all patterns of one length
    // share the same first string.
    std::mt19937 random(20261222U);
    std::uniform_int_distribution<int> letter(0, 51);
    std::string first(length, '\0');
    for (char& byte : first) {
        const int pick = letter(random);
        // Picks 0 to 25 give a-z, 26 to 51 give A-Z: 27 becomes 'A' + 27 - 26 = 'B'.
        byte = static_cast<char>(pick < 26 ? 'a' + pick : 'A' + pick - 26);
    }
    std::string second(first.begin(), first.end());  // a separate allocation
    switch (pattern) {
        case Pattern::SameCase:
            break;
        case Pattern::CaseEveryLetter:
            for (char& byte : second) {
                byte = otherCase(byte);
            }
            break;
        case Pattern::CaseRandom:
            for (char& byte : second) {
                if ((random() & 1U) != 0) {
                    byte = otherCase(byte);
                }
            }
            break;
        case Pattern::DifferEarly:
            // Lengths 1 to 3 put the difference at index 0, length 64 at index 16.
            second[length / 4] = anotherLetter(first[length / 4]);
            break;
        case Pattern::DifferLate:
            second[length - 1] = anotherLetter(first[length - 1]);
            break;
    }
    return {first, second};
}

std::size_t comparedPositions(Pattern pattern, std::size_t length) {
    switch (pattern) {
        case Pattern::DifferEarly:
            // One more than the differing index, as that position is read too: 17 for length 64.
            return length / 4 + 1;
        case Pattern::DifferLate:
            return length;
        default:
            return length + 1;  // up to and including both terminators
    }
}

std::vector<std::string> names(std::size_t maxLength) {
    static const char* const kNames[] = {
        // identifiers
        "i",
        "id",
        "ID",
        "Id",
        "userId",
        "user_id",
        "USER_ID",
        "getValue",
        "GetValue",
        "get_value",
        "maxCount",
        "MAX_COUNT",
        "size",
        "Size",
        "SIZE_MAX",
        "next",
        "Next",
        "buffer",
        "Buffer",
        "_private",
        "__init__",
        // HTTP header names
        "Host",
        "host",
        "HOST",
        "Accept",
        "accept",
        "Accept-Encoding",
        "accept-encoding",
        "Content-Type",
        "content-type",
        "CONTENT-TYPE",
        "Content-Length",
        "Cookie",
        "cookie",
        "Set-Cookie",
        "ETag",
        "etag",
        "Vary",
        "Date",
        "date",
        "User-Agent",
        "user-agent",
        "Cache-Control",
        "X-Request-ID",
        "x-request-id",
        // file extensions
        "c",
        "h",
        "C",
        "H",
        "cpp",
        "CPP",
        "hpp",
        "txt",
        "TXT",
        "md",
        "MD",
        "jpg",
        "JPG",
        "jpeg",
        "JPEG",
        "png",
        "PNG",
        "gz",
        "tar",
        "html",
        "HTML",
        "Json",
        "json",
    };
    std::vector<std::string> chosen;
    for (const char* name : kNames) {
        const std::string value = name;
        // A maxLength of 0 means no limit.
        if (maxLength == 0 || value.size() <= maxLength) {
            chosen.push_back(value);
        }
    }
    return chosen;
}

}  // namespace lcutil_bench
