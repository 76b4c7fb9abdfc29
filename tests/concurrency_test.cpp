// SPDX-License-Identifier: MIT
// Many threads comparing shared and private strings at once. The results
// must stay exact; under ThreadSanitizer (the tsan preset) any write the
// library made to shared memory would be reported as a race.

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/reference_model.h"

namespace {

using lcutil_test::modelCompare;

struct Job {
    std::string first;
    std::string second;
    std::uint32_t count;
    std::int32_t whole;    // expected whole-string result
    std::int32_t bounded;  // expected result with `count`
};

std::vector<Job> makeJobs(unsigned seed) {
    const char* const kWords[] = {"Content-Type",
                                  "content-type",
                                  "_private",
                                  "Private",
                                  "\xE9t\xE9",
                                  "\xC9T\xC9",
                                  "abcdefghijklmnopqrstuvwxyz0123456789",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                  "",
                                  "a"};
    std::vector<Job> jobs;
    for (const char* first : kWords) {
        for (const char* second : kWords) {
            Job job{first, second, (seed * 7U + static_cast<unsigned>(jobs.size())) % 40U, 0, 0};
            job.whole = modelCompare(first, second);
            job.bounded = modelCompare(first, second, job.count);
            jobs.push_back(job);
        }
    }
    return jobs;
}

TEST(Concurrency, ThreadsComparingAtOnceGetExactResults) {
    const std::vector<Job> shared = makeJobs(0);
    // The same count on every machine, whatever its number of cores.
    constexpr unsigned threads = 12;
    std::atomic<int> wrong{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            const std::vector<Job> own = makeJobs(t + 1);  // each thread's private copies
            for (int round = 0; round < 200; ++round) {
                for (const std::vector<Job>* jobs : {&shared, &own}) {
                    for (const Job& job : *jobs) {
                        if (_VokCompareISOLatin1(job.first.c_str(), job.second.c_str()) != job.whole ||
                            _VokNCompareISOLatin1(job.first.c_str(), job.second.c_str(), job.count) != job.bounded) {
                            wrong.fetch_add(1);
                        }
                    }
                }
            }
        });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
