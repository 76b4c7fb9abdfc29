// SPDX-License-Identifier: MIT
// lcutil-sort: sorts lines in lcUtil's order (ASCII letters a-z fold to
// A-Z, nothing else), in parallel and in bounded memory.

#include <cstdio>
#include <exception>
#include <new>

#include "failure.hpp"
#include "merge.hpp"
#include "options.hpp"
#include "output.hpp"
#include "sort.hpp"
#include "system.hpp"

#ifndef LCUTIL_SORT_VERSION
// Runs the program: parses the options, builds the order, then either checks the input or sends a
// merge or a sort through a sink and a writer to the output, and turns exceptions into a message
// and an exit status.
#define LCUTIL_SORT_VERSION "unknown"
#endif

namespace {

using namespace lcsort;

int printAndExit(const char* text) {
    // The text may sit in stdio's buffer after fputs succeeds, so a failed write can first show at
    // the flush.
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        throw Failure("error writing standard output");
    }
    return 0;
}

int run(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        return printAndExit(helpText());
    }
    if (options.version) {
        return printAndExit("lcutil-sort (lcUtil) " LCUTIL_SORT_VERSION "\n");
    }
    const Order order(options.reverse, options.prefix,
                      makeKeys(options.keys, options.separator, options.blanks, options.reverse));
    if (options.check != Check::none) {
        // Returns before the temporary files and the output are set up, so a check does not open
        // the output.
        return checkInput(options, order);
    }
    TempFiles temps(options.tempDirs);
    Output output(options.output, temps);
    const int fd = output.open();
    Writer writer(fd, output.name(), std::size_t{1} << 20U);
    Sink sink(writer, options.delimiter, order, options.unique);
    if (options.merge) {
        mergeInputs(options, order, temps, sink);
    } else {
        sortInputs(options, order, temps, sink);
    }
    // The writer holds up to 1 MiB back, so it must be flushed before the output is committed, or
    // the end of the result would be missing.
    writer.flush();
    output.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    installSignalCleanup();
    try {
        return run(argc, argv);
    } catch (const BadArgument& failure) {
        std::fprintf(stderr, "%s: %s\n", kProgram, failure.what());
        return kExitBadArgument;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s: %s\n", kProgram, failure.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", kProgram);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    }
    return kExitTrouble;
}
