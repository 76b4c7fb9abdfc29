// SPDX-License-Identifier: MIT
// Prints, for tests/check_hash_seed.cmake, whether the operating system
// gave random bytes and lcutil::hash of a few keys, in hexadecimal: two runs
// must print different values.
#include <lcUtil.hpp>

#include <cstdio>

int main() {
    unsigned char bytes[16] = {};
    std::printf("random source: %s\n", lcutil::detail::systemRandom(bytes, sizeof bytes) ? "system" : "none");
    const lcutil::hash hash;
    for (const char* key :
         {"", "Content-Type", "x-forwarded-for", "a key of more than thirty-two bytes, in two lanes"}) {
        std::printf("%016llx\n", static_cast<unsigned long long>(hash(key)));
    }
    return 0;
}
