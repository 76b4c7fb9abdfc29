// SPDX-License-Identifier: MIT
// Walks longer than 2^32 positions. Each string is one small shared-memory
// block mapped thousands of times in a row, so that 4 GiB of string costs a
// few MiB of memory; the mapping after the block run holds the ending.
// Needs a 64-bit address space: mmap of a shared-memory or temporary file on
// POSIX systems, views of a file mapping (MapViewOfFileEx) on Windows. On a
// 32-bit target the tests say why they are skipped.

#include <lcUtil.h>
#include <lcUtil.hpp>

#if UINTPTR_MAX > 0xFFFFFFFFU
#define LCUTIL_LONG_WALK 1  // NOLINT(cppcoreguidelines-macro-usage): chooses code with #if
#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif
#endif

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

#if defined(LCUTIL_LONG_WALK)
constexpr const char* kUnsupported = nullptr;

constexpr std::uint64_t kTwo32 = std::uint64_t{1} << 32U;
constexpr std::size_t kBlock = std::size_t{1} << 20U;  // 1 MiB, a multiple of every page size

// Kinds of block in a string's shared-memory file, one after another.
enum Region : std::size_t {
    kPlain,             // the repeating text
    kPlainLastDiffers,  // the same, but its last byte differs from the other string's
    kEndTerminated,     // an ending: text, then the terminator at kEndOffset
    kEndDiffers,        // an ending: text, then a real difference at kEndOffset
    kEndFirstDiffers,   // an ending whose first byte differs
    kRegionCount,
};
constexpr std::size_t kEndOffset = 100;

// Writes every region of one string's file.
void fillRegions(char* bytes, bool upperCase) {
    static const char kText[] = "the Quick brown Fox jumps over the lazy Dog 0123456789_";
    for (std::size_t i = 0; i < kRegionCount * kBlock; ++i) {
        const char c = kText[i % (sizeof kText - 1)];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bytes[i] = letter && upperCase ? static_cast<char>(c ^ 0x20) : c;
    }
    bytes[kPlainLastDiffers * kBlock + kBlock - 1] = upperCase ? 'Q' : 'p';
    bytes[kEndTerminated * kBlock + kEndOffset] = '\0';
    bytes[kEndDiffers * kBlock + kEndOffset] = upperCase ? 'M' : 'l';
    bytes[kEndFirstDiffers * kBlock] = upperCase ? 'Y' : 'x';
}

#if defined(_WIN32)
// One string of 2^32 + 1 MiB positions, as below, from views of a file
// mapping in the paging file. Windows cannot map into reserved address
// space, so free room is found first and the views are placed there; the
// address after the ending stays free, hence inaccessible.
class LongString {
public:
    LongString(const LongString&) = delete;
    LongString& operator=(const LongString&) = delete;
    LongString(LongString&&) = delete;
    LongString& operator=(LongString&&) = delete;

    explicit LongString(bool upperCase)
        : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(kRegionCount * kBlock), nullptr)),
          views_(kTwo32 / kBlock + 1, false) {
        if (mapping_ == nullptr) {
            return;
        }
        void* file = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, kRegionCount * kBlock);
        if (file == nullptr) {
            return;
        }
        fillRegions(static_cast<char*>(file), upperCase);
        UnmapViewOfFile(file);

        void* room = VirtualAlloc(nullptr, kTwo32 + 2 * kBlock, MEM_RESERVE, PAGE_NOACCESS);
        if (room == nullptr) {
            return;
        }
        base_ = static_cast<char*>(room);
        VirtualFree(room, 0, MEM_RELEASE);
        for (std::uint64_t offset = 0; offset < kTwo32; offset += kBlock) {
            if (!mapRegion(offset, kPlain)) {
                return;
            }
        }
        ready_ = true;
    }

    ~LongString() {
        for (std::size_t view = 0; view < views_.size(); ++view) {
            if (views_[view]) {
                UnmapViewOfFile(base_ + view * kBlock);
            }
        }
        if (mapping_ != nullptr) {
            CloseHandle(mapping_);
        }
    }

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const char* start() const { return base_ + 1; }

    bool shape(Region lastBlock, Region ending) {
        if (!mapRegion(kTwo32 - kBlock, lastBlock)) {
            return false;
        }
        if (ending == kRegionCount) {
            unmap(kTwo32);
            return true;
        }
        return mapRegion(kTwo32, ending);
    }

private:
    void unmap(std::uint64_t offset) {
        if (views_[offset / kBlock]) {
            UnmapViewOfFile(base_ + offset);
            views_[offset / kBlock] = false;
        }
    }

    bool mapRegion(std::uint64_t offset, Region region) {
        unmap(offset);
        char* at = base_ + offset;
        void* view = MapViewOfFileEx(mapping_, FILE_MAP_READ, 0, static_cast<DWORD>(region * kBlock), kBlock, at);
        if (view != nullptr && view != at) {
            UnmapViewOfFile(view);
        }
        views_[offset / kBlock] = view == at;
        return view == at;
    }

    HANDLE mapping_;
    std::vector<bool> views_;  // which blocks are mapped
    char* base_ = nullptr;
    bool ready_ = false;
};
#else
// Reservations of address space that is never written need no swap.
#if defined(MAP_NORESERVE)
constexpr int kNoReserve = MAP_NORESERVE;
#else
constexpr int kNoReserve = 0;  // FreeBSD: lazily backed anyway
#endif

// An unnamed file to map: memfd_create on Linux, elsewhere a temporary file
// removed at once. Returns -1 on failure.
int anonymousFile() {
#if defined(__linux__)
    return memfd_create("lcutil-long-walk", 0);
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "lcutil-long-walk-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        unlink(pattern.c_str());
    }
    return fd;
#endif
}

// One string of 2^32 + 1 MiB positions: 4096 mapped copies of a block, then
// an ending (or nothing: then the position after the blocks is inaccessible).
// Positions start one byte into the first block, so position 2^32 - 1 is the
// first byte of the ending.
class LongString {
public:
    LongString(const LongString&) = delete;
    LongString& operator=(const LongString&) = delete;
    LongString(LongString&&) = delete;
    LongString& operator=(LongString&&) = delete;

    explicit LongString(bool upperCase) : fd_(anonymousFile()) {
        if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(kRegionCount * kBlock)) != 0) {
            return;
        }
        void* file = mmap(nullptr, kRegionCount * kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (file == MAP_FAILED) {
            return;
        }
        fillRegions(static_cast<char*>(file), upperCase);
        munmap(file, kRegionCount * kBlock);

        // Address space for the blocks, the ending and a guard page after it.
        span_ = kTwo32 + kBlock + static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* space = mmap(nullptr, span_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | kNoReserve, -1, 0);
        if (space == MAP_FAILED) {
            span_ = 0;
            return;
        }
        base_ = static_cast<char*>(space);
        for (std::uint64_t offset = 0; offset < kTwo32; offset += kBlock) {
            if (!mapRegion(offset, kPlain)) {
                return;
            }
        }
        ready_ = true;
    }

    ~LongString() {
        if (span_ != 0) {
            munmap(base_, span_);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const char* start() const { return base_ + 1; }

    // Chooses the last block of the run and the ending (or, with
    // kRegionCount, an inaccessible ending).
    bool shape(Region lastBlock, Region ending) {
        if (!mapRegion(kTwo32 - kBlock, lastBlock)) {
            return false;
        }
        if (ending == kRegionCount) {
            return mmap(base_ + kTwo32, kBlock, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                   MAP_FAILED;
        }
        return mapRegion(kTwo32, ending);
    }

private:
    bool mapRegion(std::uint64_t offset, Region region) {
        return mmap(base_ + offset, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, fd_,
                    static_cast<off_t>(region * kBlock)) != MAP_FAILED;
    }

    int fd_ = -1;
    char* base_ = nullptr;
    std::size_t span_ = 0;
    bool ready_ = false;
};
#endif

#else
constexpr const char* kUnsupported = "a walk past 2^32 positions needs a 64-bit address space";

// Without the mappings there is no such string; the tests skip.
enum Region : int { kPlain, kPlainLastDiffers, kEndTerminated, kEndDiffers, kEndFirstDiffers, kRegionCount };
struct LongString {
    explicit LongString(bool /*upperCase*/) {}
    bool ready() const { return false; }
    const char* start() const { return ""; }
    bool shape(Region /*lastBlock*/, Region /*ending*/) { return false; }
};
#endif

class LongWalk : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (kUnsupported != nullptr) {
            return;
        }
        first_ = new LongString(false);
        second_ = new LongString(true);
    }
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        first_ = second_ = nullptr;
    }
    void SetUp() override {
        if (kUnsupported != nullptr) {
            GTEST_SKIP() << kUnsupported;
        }
        if (!first_->ready() || !second_->ready()) {
            GTEST_SKIP() << "could not map 2 x 4 GiB of address space (the file or a mapping was refused)";
        }
    }
    static void shape(Region lastBlock, Region ending) {
        ASSERT_TRUE(first_->shape(lastBlock, ending));
        ASSERT_TRUE(second_->shape(lastBlock, ending));
    }

    static LongString* first_;
    static LongString* second_;
};

LongString* LongWalk::first_ = nullptr;
LongString* LongWalk::second_ = nullptr;

TEST_F(LongWalk, WholeStringsMatchingPast2To32GiveZero) {
    shape(kPlain, kEndTerminated);
    EXPECT_EQ(_VokCompareISOLatin1(first_->start(), second_->start()), 0);
}

TEST_F(LongWalk, WholeStringsDifferingPast2To32GiveTheDifference) {
    shape(kPlain, kEndDiffers);
    EXPECT_EQ(_VokCompareISOLatin1(first_->start(), second_->start()), 'L' - 'M');
}

TEST_F(LongWalk, LargestCountStopsAfter2To32MinusOnePositions) {
    // Position 2^32 - 1 lies on an inaccessible page: reading it would crash.
    shape(kPlain, kRegionCount);
    EXPECT_EQ(_VokNCompareISOLatin1(first_->start(), second_->start(), 0xFFFFFFFFU), 0);
    // It is there and differs: still 0.
    shape(kPlain, kEndFirstDiffers);
    EXPECT_EQ(_VokNCompareISOLatin1(first_->start(), second_->start(), 0xFFFFFFFFU), 0);
}

TEST_F(LongWalk, LargestCountSeesADifferenceJustBeforeItsEnd) {
    // The last counted position, 2^32 - 2, differs.
    shape(kPlainLastDiffers, kRegionCount);
    EXPECT_EQ(_VokNCompareISOLatin1(first_->start(), second_->start(), 0xFFFFFFFFU), 'P' - 'Q');
}

#if UINTPTR_MAX > 0xFFFFFFFFU
// Views longer than 2^32 - 1 bytes, more than the bounded form can count.
// The ending starts at view position 2^32 - 1.
TEST_F(LongWalk, ViewsPast2To32AreComparedWhole) {
    const std::size_t endingAt = kTwo32 - 1;
    shape(kPlain, kEndFirstDiffers);
    // The byte at view position 2^32 - 1 differs.
    EXPECT_EQ(lcutil::compare(std::string_view(first_->start(), endingAt + 1),
                              std::string_view(second_->start(), endingAt + 1)),
              'X' - 'Y');
    shape(kPlain, kEndDiffers);
    const std::string_view a(first_->start(), endingAt + kEndOffset + 1);
    const std::string_view b(second_->start(), endingAt + kEndOffset + 1);
    EXPECT_EQ(lcutil::compare(a, b), 'L' - 'M');
    EXPECT_FALSE(lcutil::equal(a, b));
    // Without the differing byte the views are equal, and hash alike.
    EXPECT_EQ(lcutil::compare(a.substr(0, a.size() - 1), b.substr(0, b.size() - 1)), 0);
    EXPECT_TRUE(lcutil::equal(a.substr(0, a.size() - 1), b.substr(0, b.size() - 1)));
    EXPECT_EQ(lcutil::hash{}(a.substr(0, a.size() - 1)), lcutil::hash{}(b.substr(0, b.size() - 1)));
}

TEST_F(LongWalk, ViewOfExactlyOneChunkEndsBeforeAnInaccessiblePage) {
    // View position 2^32 - 1 lies on an inaccessible page.
    shape(kPlain, kRegionCount);
    const std::string_view a(first_->start(), kTwo32 - 1);
    const std::string_view b(second_->start(), kTwo32 - 1);
    EXPECT_EQ(lcutil::compare(a, b), 0);
    EXPECT_TRUE(lcutil::equal(a, b));
}
#endif

}  // namespace
