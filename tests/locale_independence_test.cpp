// SPDX-License-Identifier: MIT
// Results stay the same under a Turkish locale, whose case rules differ
// from ASCII:
// - glibc: tr_TR in ISO-8859-9, where toupper('i') is the dotted capital I
//   (0xDD) and tolower('I') the dotless small i (0xFD). The locale is
//   generated into a temporary folder with localedef and reached through
//   LOCPATH.
// - Windows: Turkish_Turkey.1254, built in. There i and I stay ASCII, but
//   the letters 0xC0-0xFE fold (0xC7 and 0xE7 are C and c with cedilla).
// - other systems: an installed tr_TR ISO-8859-9 locale, or a skip.

#include "support/reference_model.h"

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr const char* kLocaleName = "Turkish_Turkey.1254";
#elif defined(__GLIBC__)
constexpr const char* kLocaleName = "tr_TR.ISO-8859-9";
#endif

// All 256 x 256 results of both forms on one-byte strings.
std::vector<std::int32_t> allOneBytePairResults() {
    std::vector<std::int32_t> results;
    results.reserve(std::size_t{2} * 256U * 256U);
    for (unsigned x = 0; x < 256; ++x) {
        for (unsigned y = 0; y < 256; ++y) {
            const std::array<char, 2> first{static_cast<char>(x), '\0'};
            const std::array<char, 2> second{static_cast<char>(y), '\0'};
            results.push_back(_VokCompareISOLatin1(first.data(), second.data()));
            results.push_back(_VokNCompareISOLatin1(first.data(), second.data(), 1));
        }
    }
    return results;
}

#if defined(__GLIBC__)
bool bigEndian() {
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

class TurkishLocale : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "localedef not found (Debian package libc-bin); cannot build the Turkish locale";
        }
        // localedef reads the locale's source from I18NPATH, by default from
        // /usr/share/i18n, which only the package locales provides.
        if (std::getenv("I18NPATH") == nullptr && !fs::exists("/usr/share/i18n/locales/tr_TR")) {
            GTEST_SKIP() << "no /usr/share/i18n/locales/tr_TR (Debian package locales): cannot build tr_TR";
        }
        std::string pattern = (fs::temp_directory_path() / "lcutil-locale-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // localedef may warn and exit 1 while still writing a usable locale, so
        // success is judged by setlocale below, not by the exit status. Locale
        // files follow the byte order of the process that reads them, which
        // differs from the host's when the tests run under an emulator.
        const std::string command = std::string("localedef") + (bigEndian() ? " --big-endian" : " --little-endian") +
                                    " -i tr_TR -f ISO-8859-9 '" + (folder_ / kLocaleName).string() +
                                    "' >/dev/null 2>&1";
        static_cast<void>(std::system(command.c_str()));
        ASSERT_EQ(setenv("LOCPATH", folder_.c_str(), 1), 0);
        ASSERT_NE(std::setlocale(LC_ALL, kLocaleName), nullptr)
            << "could not generate or load " << kLocaleName << " (needs the Debian package locales)";
    }

    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // What this locale changes: i and I fold to the Turkish letters.
    static void expectTurkishFolding() {
        ASSERT_EQ(std::toupper('i'), 0xDD);
        ASSERT_EQ(std::tolower('I'), 0xFD);
        ASSERT_EQ(std::tolower(0xC7), 0xE7);
    }

private:
    fs::path folder_;
};
#else
class TurkishLocale : public testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        ASSERT_NE(std::setlocale(LC_ALL, kLocaleName), nullptr) << "Windows lacks " << kLocaleName;
#else
        for (const char* name : {"tr_TR.ISO8859-9", "tr_TR.ISO-8859-9", "tr_TR.iso88599"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                return;
            }
        }
        GTEST_SKIP() << "no tr_TR ISO-8859-9 locale installed";
#endif
    }

    void TearDown() override {
        std::setlocale(LC_ALL, "C");
    }

    // What this locale changes: the letters above 0x7F fold.
    static void expectTurkishFolding() {
        ASSERT_EQ(std::tolower(0xC7), 0xE7);
        ASSERT_EQ(std::toupper(0xE7), 0xC7);
    }
};
#endif

TEST_F(TurkishLocale, ResultsMatchThoseInTheCLocale) {
    // The locale really does fold differently. (Checked through <cctype>: the
    // sanitizers replace strcasecmp with an ASCII-only version.)
    expectTurkishFolding();
    if (HasFatalFailure()) {
        return;
    }

    EXPECT_EQ(_VokCompareISOLatin1("i", "I"), 0);
    EXPECT_EQ(_VokCompareISOLatin1("\xDD", "i"), 0xDD - 'I');
    EXPECT_EQ(_VokCompareISOLatin1("I", "\xFD"), 'I' - 0xFD);
    EXPECT_EQ(_VokCompareISOLatin1("\xE7", "\xC7"), 32);
    EXPECT_EQ(_VokNCompareISOLatin1("ist", "IST", 3), 0);

    const std::vector<std::int32_t> underTurkish = allOneBytePairResults();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(underTurkish, allOneBytePairResults());
}

}  // namespace
