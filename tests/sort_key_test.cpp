// SPDX-License-Identifier: MIT
// lcutil::sort_key: the byte order of the keys is lcUtil's order, on all
// short strings over the bytes that matter, on long strings through the
// word-at-a-time path, and on the lines of the shipped data files.

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/all_strings.h"
#include "support/reference_model.h"

namespace {

using lcutil_test::allStrings;
using lcutil_test::sign;

std::vector<std::string> linesOf(const std::string& name) {
    std::ifstream file(std::string(LCUTIL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(SortKey, EachByteFoldsOnlyIfALowerCaseLetter) {
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const auto folded = static_cast<unsigned char>(lcutil::sort_key(byte)[0]);
        EXPECT_EQ(folded, static_cast<unsigned>(lcutil_test::modelFold(static_cast<unsigned char>(value))))
            << "byte " << value;
    }
}

// Zero bytes, letters of both cases at the ends of the alphabet, the six
// characters between Z and a, and bytes around 0x7F and 0x80; every string
// up to 3 bytes, so proper prefixes of one another are among them.
TEST(SortKey, ByteOrderOfKeysIsLcUtilOrderOnAllShortStrings) {
    const std::string alphabet("\0aAzZ[\\]^_`@{\x7f\x80\xff", 16);
    const std::vector<std::string> strings = allStrings(alphabet, 3);
    std::vector<std::string> keys;
    keys.reserve(strings.size());
    for (const std::string& text : strings) {
        keys.push_back(lcutil::sort_key(text));
        ASSERT_EQ(keys.back().size(), text.size());
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        for (std::size_t j = 0; j < strings.size(); ++j) {
            const int expected = sign(lcutil::compare(strings[i], strings[j]));
            ASSERT_EQ(sign(keys[i].compare(keys[j])), expected) << "strings " << i << " and " << j;
        }
    }
}

// Long strings: the key is the fold of each byte, at every offset from a
// word boundary and for sizes around multiples of 8.
TEST(SortKey, LongStringsFoldEveryByte) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    for (std::size_t start = 0; start < 9; ++start) {
        for (std::size_t size = 0; start + size <= text.size(); size += 7) {
            const std::string_view view = std::string_view(text).substr(start, size);
            std::string expected;
            for (const char c : view) {
                expected.push_back(static_cast<char>(lcutil_test::modelFold(static_cast<unsigned char>(c))));
            }
            ASSERT_EQ(lcutil::sort_key(view), expected) << start << " " << size;
        }
    }
}

// The lines of the shipped data files sort the same way by key as by
// lcutil::less, and by key give the expected sorted file.
TEST(SortKey, SortsTheDataFilesAsTheComparison) {
    for (const char* name : {"collation_lines.txt", "sort_input.txt"}) {
        const std::vector<std::string> lines = linesOf(name);
        ASSERT_FALSE(lines.empty()) << name;
        std::vector<std::string> byCompare = lines;
        std::stable_sort(byCompare.begin(), byCompare.end(), lcutil::less{});
        std::vector<std::string> byKey = lines;
        std::stable_sort(byKey.begin(), byKey.end(), [](const std::string& a, const std::string& b) {
            return lcutil::sort_key(a) < lcutil::sort_key(b);
        });
        EXPECT_EQ(byKey, byCompare) << name;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            ASSERT_EQ(sign(lcutil::sort_key(lines[i]).compare(lcutil::sort_key(lines[i + 1]))),
                      sign(lcutil::compare(lines[i], lines[i + 1])))
                << name << " lines " << i + 1 << " and " << i + 2;
        }
    }
    std::vector<std::string> input = linesOf("sort_input.txt");
    std::stable_sort(input.begin(), input.end(), [](const std::string& a, const std::string& b) {
        return lcutil::sort_key(a) < lcutil::sort_key(b);
    });
    EXPECT_EQ(input, linesOf("sort_expected.txt"));
}

}  // namespace
