// SPDX-License-Identifier: MIT
// Inputs of gigabytes for lcutil-sort's tests at the edges of 32 bits,
// made on standard output instead of stored, and a digest of an output
// read from standard input, so that two sorts' outputs of gigabytes are
// compared without writing them.
//   huge_lines make ITEM...   writes each ITEM in turn:
//     fill BYTE COUNT         COUNT copies of the byte BYTE (one character)
//     text STRING             STRING, each \n in it a newline
//     lines COUNT WIDTH SEED  COUNT lines of WIDTH bytes and a newline each:
//                             16 pseudo-random letters (mixed case, from
//                             SEED), then x's
//   huge_lines digest         prints "BYTES HASH" of standard input
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20U;

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(STDOUT_FILENO, data, size);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("huge_lines: write");
            std::exit(2);
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

std::uint64_t number(const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "huge_lines: not a number: '%s'\n", text);
        std::exit(2);
    }
    return value;
}

void fill(char byte, std::uint64_t count) {
    const std::vector<char> block(kBlock, byte);
    while (count > 0) {
        const std::size_t size = count < kBlock ? static_cast<std::size_t>(count) : kBlock;
        writeAll(block.data(), size);
        count -= size;
    }
}

void lines(std::uint64_t count, std::size_t width, std::uint64_t seed) {
    constexpr std::size_t kRandom = 16;
    if (width < kRandom) {
        width = kRandom;
    }
    std::vector<char> block;
    std::uint64_t state = seed * 0x9E3779B97F4A7C15U + 1;
    for (std::uint64_t line = 0; line < count; ++line) {
        const std::size_t at = block.size();
        block.resize(at + width + 1, 'x');
        for (std::size_t i = 0; i < kRandom; ++i) {
            state = state * 6364136223846793005U + 1442695040888963407U;
            const auto pick = static_cast<unsigned>(state >> 58U);  // 0..63
            const char letter = static_cast<char>('a' + pick % 26U);
            block[at + i] = pick >= 32U ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        block[at + width] = '\n';
        if (block.size() >= kBlock) {
            writeAll(block.data(), block.size());
            block.clear();
        }
    }
    writeAll(block.data(), block.size());
}

int digest() {
    std::vector<char> block(kBlock + 8);
    std::uint64_t bytes = 0;
    std::uint64_t hash = 0x243F6A8885A308D3U;
    std::size_t held = 0;  // bytes at the front of block not yet hashed
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block.data() + held, kBlock);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("huge_lines: read");
            return 2;
        }
        bytes += static_cast<std::uint64_t>(got);
        held += static_cast<std::size_t>(got);
        std::size_t at = 0;
        for (; at + 8 <= held; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, block.data() + at, 8);
            hash = (hash ^ word) * 0x100000001B3U;
            hash ^= hash >> 29U;
        }
        std::memmove(block.data(), block.data() + at, held - at);
        held -= at;
        if (got == 0) {
            break;
        }
    }
    for (std::size_t i = 0; i < held; ++i) {
        hash = (hash ^ static_cast<unsigned char>(block[i])) * 0x100000001B3U;
    }
    std::printf("%llu %016llx\n", static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(hash));
    return 0;
}

[[noreturn]] void usage() {
    std::fputs("usage: huge_lines make ITEM... | huge_lines digest\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "digest") {
        return digest();
    }
    if (args.empty() || args[0] != "make") {
        usage();
    }
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] == "fill" && i + 2 < args.size() && args[i + 1].size() == 1) {
            fill(args[i + 1][0], number(args[i + 2].c_str()));
            i += 3;
        } else if (args[i] == "text" && i + 1 < args.size()) {
            std::string text = args[i + 1];
            for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at) {
                text.replace(at, 2, "\n");
            }
            writeAll(text.data(), text.size());
            i += 2;
        } else if (args[i] == "lines" && i + 3 < args.size()) {
            lines(number(args[i + 1].c_str()), static_cast<std::size_t>(number(args[i + 2].c_str())),
                  number(args[i + 3].c_str()));
            i += 4;
        } else {
            usage();
        }
    }
    return 0;
}
