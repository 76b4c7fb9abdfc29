// SPDX-License-Identifier: MIT
// Long keys: real file paths, read from /usr and /etc when the program
// starts (a generated list shaped like them where those hold too few), in
// three casings: as named, 25 % of the letters flipped at random, and half
// of the paths all upper case. Each is sorted with std::sort and looked up
// with std::lower_bound by every candidate, in interleaved rounds (see
// interleaved_rounds.h): the C entry, the fold-both and raw-first loops and
// glibc's strcasecmp on terminated strings; lcutil::compare on views, and
// memcmp on copies upper-cased beforehand (no folding at all: the ceiling).
// sort_key is timed against memcpy of the same paths. After the runs a
// table of ratios (the other's median time / lcUtil's) goes to stderr.
//
//   LCUTIL_BENCH_PATHS=N   use at most N paths (default 200000)

#include <benchmark/benchmark.h>
#include <lcUtil.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <strings.h>
#endif

#include "interleaved_rounds.h"
#include "peers/peers.h"

namespace {

// Gathers one set of file paths and times sorting, lookup and key building over it. realPaths
// collects the paths, inCasing recases and shuffles them, and dataFor adds the pointers and views
// that the passes read. registerAll only registers closures; the data is built when the first of
// them runs and then stays until exit, so passes can refer to it. runRounds copies the median
// counters into the map behind medians(), which printTable reads, so the table has to come after
// the runs.
std::size_t pathLimit() {
    // Read once, before any thread of the benchmark starts.
    const char* const limit = std::getenv("LCUTIL_BENCH_PATHS");  // NOLINT(concurrency-mt-unsafe)
    // Text that does not start with a number gives 0, and then no paths are collected or
    // generated.
    return limit != nullptr ? static_cast<std::size_t>(std::strtoul(limit, nullptr, 10)) : 200000U;
}

// The paths under /usr and /etc, in the order the file system gives them;
// where there are fewer than wanted, generated ones of the same shape.
std::vector<std::string> realPaths() {
    const std::size_t wanted = pathLimit();
    std::vector<std::string> paths;
    for (const char* root : {"/usr", "/etc"}) {
        std::error_code error;
        namespace fs = std::filesystem;
        fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
        // An error ends the walk of this root only, since the next root starts with a fresh error
        // code. The size test comes before each step, so the walk stops as soon as the limit is
        // reached, and /etc is not read if /usr already filled it.
        for (; !error && walk != fs::recursive_directory_iterator() && paths.size() < wanted; walk.increment(error)) {
            paths.push_back(walk->path().string());
        }
    }
    // A fixed seed with plain remainders gives the same generated paths on each run and with any
    // standard library.
    std::mt19937 random(20270102U);
    static const char* const kParts[] = {"usr",       "share",         "lib",      "doc",           "x86_64-linux-gnu",
                                         "python3",   "dist-packages", "include",  "locale",        "LC_MESSAGES",
                                         "man",       "man3",          "perl5",    "README.Debian", "changelog.gz",
                                         "copyright", "__init__.py",   "Makefile", "index.html"};
    // The fill goes up to 1000 paths, not up to the limit: with 300 found and 200000 wanted, 700
    // are generated, and with 1000 or more found, none.
    while (paths.size() < wanted && paths.size() < 1000U) {
        std::string path;
        const std::size_t depth = 3 + random() % 5;
        for (std::size_t i = 0; i < depth; ++i) {
            path += "/";
            path += kParts[random() % std::size(kParts)];
        }
        // The running index keeps two paths apart that drew the same parts.
        path += std::to_string(paths.size());
        paths.push_back(path);
    }
    return paths;
}

// ASCII letters only. Setting bit 0x20 joins the two cases, and the unsigned subtraction makes
// values below 'a' wrap to huge ones, so one test covers both ends: 'G' (0x47) becomes 0x67 and
// gives 6, a letter; '[' (0x5B) becomes 0x7B and gives 26, not a letter; '/' wraps and fails.
bool isLetter(char byte) {
    return (static_cast<unsigned char>(byte) | 0x20U) - 0x61U < 26U;
}

// The values index kCasingNames and the array in dataOf, so all three must keep the same order.
enum class Casing { AsNamed, Flipped, HalfUpper };
constexpr const char* kCasingNames[] = {"as-named", "flipped-25", "half-upper"};

std::vector<std::string> inCasing(std::vector<std::string> paths, Casing casing) {
    std::mt19937 random(20270103U);
    for (std::string& path : paths) {
        if (casing == Casing::Flipped) {
            for (char& byte : path) {
                // A number is drawn for letters only, and one in four of them has its case bit
                // flipped.
                if (isLetter(byte) && random() % 4 == 0) {
                    byte = static_cast<char>(byte ^ 0x20);
                }
            }
        } else if (casing == Casing::HalfUpper && random() % 2 == 0) {
            for (char& byte : path) {
                if (byte >= 'a' && byte <= 'z') {
                    byte = static_cast<char>(byte - 0x20);
                }
            }
        }
    }
    // The shuffle removes the order of the directory walk, which would otherwise hand std::sort
    // partly ordered input.
    std::shuffle(paths.begin(), paths.end(), random);
    return paths;
}

using Whole = int (*)(const char*, const char*);

int cEntry(const char* first, const char* second) {
    return _VokCompareISOLatin1(first, second);
}
int foldBoth(const char* first, const char* second) {
    return lcutil_bench::foldEveryByte(first, second);
}
int rawFirst(const char* first, const char* second) {
    return lcutil_bench::rawCompareThenFold(first, second);
}

// One casing's data: terminated strings, views, and upper-cased copies.
struct Data {
    std::vector<std::string> paths;
    std::vector<std::string> upper;  // for memcmp
    std::vector<const char*> strings;
    std::vector<std::string_view> views;
    std::vector<std::string_view> upperViews;
    std::size_t bytes = 0;
};

Data dataFor(Casing casing) {
    Data data;
    data.paths = inCasing(realPaths(), casing);
    for (const std::string& path : data.paths) {
        data.upper.push_back(lcutil::sort_key(path));
        data.bytes += path.size();
    }
    // A second loop, because upper grows in the first one: reallocation moves the string objects,
    // and a short string may keep its bytes inside the object, so a view taken earlier would
    // dangle.
    for (std::size_t i = 0; i < data.paths.size(); ++i) {
        data.strings.push_back(data.paths[i].c_str());
        data.views.emplace_back(data.paths[i]);
        data.upperViews.emplace_back(data.upper[i]);
    }
    return data;
}

// The first call builds all three casings, each with its own walk of the file system; later calls
// return the stored data.
const Data& dataOf(Casing casing) {
    static const Data kData[] = {dataFor(Casing::AsNamed), dataFor(Casing::Flipped), dataFor(Casing::HalfUpper)};
    return kData[static_cast<int>(casing)];
}

template <typename Item, typename Less>
lcutil_bench::Pass sortPass(const char* name, const std::vector<Item>& items, Less less) {
    return {name, [&items, less] {
                // Each run sorts a fresh copy, or the second run would get sorted input. The copy
                // is part of the measured time, but it holds only pointers or views, not the path
                // bytes.
                std::vector<Item> copy = items;
                std::sort(copy.begin(), copy.end(), less);
                benchmark::DoNotOptimize(copy.data());
            }};
}

template <typename Item, typename Less>
lcutil_bench::Pass lookupPass(const char* name, const std::vector<Item>& items, Less less) {
    // Sorted once here, outside the timed code, and with the same less that the searches use, as
    // std::lower_bound requires. The shared pointer lets copies of the pass use one sorted list.
    auto sorted = std::make_shared<std::vector<Item>>(items);
    std::sort(sorted->begin(), sorted->end(), less);
    return {name, [&items, sorted, less] {
                std::size_t found = 0;
                for (const Item& key : items) {
                    // Summing the positions makes the result depend on every search. With 200000
                    // keys a search takes about 18 comparisons.
                    found += static_cast<std::size_t>(std::lower_bound(sorted->begin(), sorted->end(), key, less) -
                                                      sorted->begin());
                }
                benchmark::DoNotOptimize(found);
            }};
}

auto wholeLess(Whole function) {
    return [function](const char* first, const char* second) { return function(first, second) < 0; };
}

std::vector<lcutil_bench::Pass> passesFor(const Data& data, bool lookup) {
    const auto make = [lookup](const char* name, const auto& items, auto less) {
        return lookup ? lookupPass(name, items, less) : sortPass(name, items, less);
    };
    std::vector<lcutil_bench::Pass> passes;
    passes.push_back(make("c-entry", data.strings, wholeLess(cEntry)));
    passes.push_back(make("fold-both", data.strings, wholeLess(foldBoth)));
    passes.push_back(make("raw-first", data.strings, wholeLess(rawFirst)));
#if !defined(_WIN32)
    passes.push_back(make("strcasecmp", data.strings,
                          [](const char* first, const char* second) { return strcasecmp(first, second) < 0; }));
#endif
    passes.push_back(make("view", data.views, [](std::string_view first, std::string_view second) {
        return lcutil::compare(first, second) < 0;
    }));
    passes.push_back(make("memcmp-upper", data.upperViews,
                          [](std::string_view first, std::string_view second) { return first < second; }));
    for (lcutil_bench::Pass& pass : passes) {
        // Units are keys here, so that the medians come out as time per key.
        pass.units = static_cast<double>(data.paths.size());
    }
    return passes;
}

std::vector<lcutil_bench::Pass> keyPasses(const Data& data) {
    // Both passes write to this one buffer, so they have the same destination memory.
    auto buffer = std::make_shared<std::string>(4096, '\0');
    std::vector<lcutil_bench::Pass> passes;
    passes.push_back({"sort_key", [&data, buffer] {
                          for (const std::string_view path : data.views) {
                              lcutil::sort_key(path, buffer->data());
                              benchmark::DoNotOptimize(buffer->data());
                          }
                      }});
    passes.push_back({"memcpy", [&data, buffer] {
                          for (const std::string_view path : data.views) {
                              std::memcpy(buffer->data(), path.data(), path.size());
                              benchmark::DoNotOptimize(buffer->data());
                          }
                      }});
    for (lcutil_bench::Pass& pass : passes) {
        // Units are bytes here, unlike in passesFor, which is why printTable gives these rows a
        // format of their own.
        pass.units = static_cast<double>(data.bytes);
    }
    return passes;
}

// Each benchmark's medians, for the table at the end.
std::map<std::string, std::map<std::string, double>>& medians() {
    static std::map<std::string, std::map<std::string, double>> table;
    return table;
}

void runRounds(benchmark::State& state, const std::string& name, const std::vector<lcutil_bench::Pass>& passes) {
    lcutil_bench::runInterleaved(state, passes);
    for (const lcutil_bench::Pass& pass : passes) {
        const auto counter = state.counters.find(pass.name);
        if (counter != state.counters.end()) {
            // The names given to the passes are the keys that printTable looks up. If a benchmark
            // runs again, its later medians replace the earlier ones.
            medians()[name][pass.name] = counter->second.value;
        }
    }
}

void registerAll() {
    for (const Casing casing : {Casing::AsNamed, Casing::Flipped, Casing::HalfUpper}) {
        const std::string casingName = kCasingNames[static_cast<int>(casing)];
        for (const bool lookup : {false, true}) {
            const std::string name = std::string(lookup ? "paths-lookup/" : "paths-sort/") + casingName;
            benchmark::RegisterBenchmark((name + "/interleaved").c_str(), [casing, lookup,
                                                                           name](benchmark::State& state) {
                // The passes are built before the rounds start, so loading paths and pre-sorting
                // the lookup lists stay out of the pass times. The closure holds name by value
                // because the loop variable is gone when it runs.
                runRounds(state, name, passesFor(dataOf(casing), lookup));
            })->Unit(benchmark::kMillisecond);
        }
        const std::string name = "paths-key/" + casingName;
        benchmark::RegisterBenchmark((name + "/interleaved").c_str(), [casing, name](benchmark::State& state) {
            runRounds(state, name, keyPasses(dataOf(casing)));
        });
    }
}

// Ratios of the other candidates' median times to lcUtil's: above 1, lcUtil
// is faster.
void printTable() {
    std::fprintf(stderr, "\n%-24s %10s %10s %10s %10s | %12s %10s | %s\n", "workload (ns per key)", "c-entry",
                 "fold-both", "raw-first", "strcasecmp", "view", "memcmp-up", "ratios");
    for (const auto& row : medians()) {
        const std::string& name = row.first;
        const std::map<std::string, double>& times = row.second;
        const auto at = [&times](const char* candidate) {
            const auto found = times.find(candidate);
            // A candidate that did not run shows as 0.0, as strcasecmp does on Windows.
            return found != times.end() ? found->second : 0.0;
        };
        if (times.count("sort_key") != 0) {
            // The last figure is memcpy's time over sort_key's: 0.05 against 0.10 ns per byte
            // prints 0.50, half the speed of memcpy.
            std::fprintf(stderr, "%-24s sort_key %.3f ns/byte, memcpy %.3f ns/byte: sort_key/memcpy speed %.2f\n",
                         name.c_str(), at("sort_key"), at("memcpy"), at("memcpy") / at("sort_key"));
            continue;
        }
        const double entry = at("c-entry");
        const double view = at("view");
        // Each ratio has lcUtil's time as the divisor: fold-both at 250 ns and c-entry at 100 ns
        // print 2.50.
        std::fprintf(stderr,
                     "%-24s %10.1f %10.1f %10.1f %10.1f | %12.1f %10.1f | C entry vs fold-both %.2f, raw-first %.2f, "
                     "strcasecmp %.2f; view vs memcmp %.2f, strcasecmp %.2f\n",
                     name.c_str(), entry, at("fold-both"), at("raw-first"), at("strcasecmp"), view, at("memcmp-upper"),
                     at("fold-both") / entry, at("raw-first") / entry, at("strcasecmp") / entry,
                     at("memcmp-upper") / view, at("strcasecmp") / view);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
