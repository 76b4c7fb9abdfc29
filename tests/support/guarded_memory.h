/* SPDX-License-Identifier: MIT */
// Memory that ends at an inaccessible page, so that any read past the last
// byte placed there crashes the test at once.
#ifndef LCUTIL_TESTS_GUARDED_MEMORY_H
#define LCUTIL_TESTS_GUARDED_MEMORY_H

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

// Defined, without a value, when AddressSanitizer is on (clang reports it
// through __has_feature, gcc through __SANITIZE_ADDRESS__); it selects code
// and an include, so it stays a preprocessor flag.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LCUTIL_TEST_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(LCUTIL_TEST_ASAN)
#define LCUTIL_TEST_ASAN
#endif
#if defined(LCUTIL_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace lcutil_test {

// Accessible pages followed by an inaccessible one: mmap and mprotect on
// POSIX systems, VirtualAlloc and VirtualProtect on Windows.
class GuardedMemory {
public:
    // At least `capacity` accessible bytes before the inaccessible page,
    // rounded up to whole pages; one page by default.
    explicit GuardedMemory(std::size_t capacity = 1)
        : pageSize_(systemPageSize()), size_((capacity + pageSize_ - 1) / pageSize_ * pageSize_) {
        if (size_ == 0) {
            size_ = pageSize_;
        }
#if defined(_WIN32)
        void* map = VirtualAlloc(nullptr, size_ + pageSize_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (map == nullptr) {
            throw std::runtime_error("VirtualAlloc failed");
        }
        base_ = static_cast<char*>(map);
        DWORD previous = 0;
        if (VirtualProtect(guard(), pageSize_, PAGE_NOACCESS, &previous) == 0) {
            VirtualFree(base_, 0, MEM_RELEASE);
            throw std::runtime_error("VirtualProtect failed");
        }
#else
        void* map = mmap(nullptr, size_ + pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) {
            throw std::runtime_error("mmap failed");
        }
        base_ = static_cast<char*>(map);
        if (mprotect(guard(), pageSize_, PROT_NONE) != 0) {
            munmap(base_, size_ + pageSize_);
            throw std::runtime_error("mprotect failed");
        }
#endif
    }
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;
    GuardedMemory(GuardedMemory&&) = delete;
    GuardedMemory& operator=(GuardedMemory&&) = delete;
    ~GuardedMemory() {
#if defined(LCUTIL_TEST_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(base_, size_);
#endif
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, size_ + pageSize_);
#endif
    }

    // Copies `bytes` so that its last byte is the last accessible one, and
    // returns where it starts. Any earlier placement is overwritten.
    const char* placeAtEnd(std::string_view bytes) {
        return placeBeforeGuard(bytes, 0);
    }

    // Copies `bytes` so that `gap` bytes lie between its last byte and the
    // inaccessible page. Under AddressSanitizer the gap is poisoned, so a
    // read of it is reported too; elsewhere it holds 0x55. Not const: it
    // writes the memory this object owns, if only through a pointer.
    // NOLINTNEXTLINE(readability-make-member-function-const)
    const char* placeBeforeGuard(std::string_view bytes, std::size_t gap) {
        if (bytes.size() + gap > size_) {
            throw std::length_error("string and gap longer than the accessible memory");
        }
        char* gapStart = guard() - gap;
        char* start = gapStart - bytes.size();
#if defined(LCUTIL_TEST_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(start, bytes.size() + gap);
#endif
        std::memcpy(start, bytes.data(), bytes.size());
        std::memset(gapStart, 0x55, gap);
#if defined(LCUTIL_TEST_ASAN)
        ASAN_POISON_MEMORY_REGION(gapStart, gap);
#endif
        return start;
    }

    // The first byte of the inaccessible page.
    [[nodiscard]] char* guard() const {
        return base_ + size_;
    }

private:
    static std::size_t systemPageSize() {
#if defined(_WIN32)
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return info.dwPageSize;
#else
        return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
    }

    std::size_t pageSize_;
    std::size_t size_;
    char* base_ = nullptr;
};

}  // namespace lcutil_test

#endif
