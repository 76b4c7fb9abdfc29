// SPDX-License-Identifier: MIT
// The three things lcutil-sort does: sort its inputs (in memory, or through
// sorted runs in temporary files when they exceed the buffer), merge sorted
// inputs, and check that an input is sorted.
#ifndef LCUTIL_SORT_SORT_HPP
#define LCUTIL_SORT_SORT_HPP

#include "merge.hpp"
#include "options.hpp"
#include "system.hpp"

namespace lcsort {

// The memory budget in bytes: -S (0 for the least), else a quarter of
// physical memory; at most a quarter of the process's memory limit, at
// least 4 KiB.
std::size_t memoryBudget(const Options& options);
// The number of threads: --parallel, else the CPUs this process may use, at
// most 8.
unsigned threadCount(const Options& options);

// Sorts all inputs into the sink. Stable: equal lines keep input order.
void sortInputs(const Options& options, const Order& order, TempFiles& temps, Sink& sink);
// Merges the inputs, each already sorted, into the sink.
void mergeInputs(const Options& options, const Order& order, TempFiles& temps, Sink& sink);
// Checks the one input; returns 0 when sorted, kExitDisorder otherwise
// (reported on standard error for Check::diagnose).
int checkInput(const Options& options, const Order& order);

}  // namespace lcsort

#endif  // LCUTIL_SORT_SORT_HPP
