// SPDX-License-Identifier: MIT
// The one error type of lcutil-sort: a message for standard error, exit 2.
#ifndef LCUTIL_SORT_FAILURE_HPP
#define LCUTIL_SORT_FAILURE_HPP

#include <stdexcept>
#include <string>

namespace lcsort {

constexpr int kExitTrouble = 2;
constexpr int kExitDisorder = 1;
constexpr const char* kProgram = "lcutil-sort";

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of --check or --sort that is none of its words: exit 1, the
// status GNU sort gives it.
constexpr int kExitBadArgument = 1;
class BadArgument : public Failure {
public:
    using Failure::Failure;
};

// "<what>: <strerror(error)>", thread-safe.
std::string withError(const std::string& what, int error);

}  // namespace lcsort

#endif  // LCUTIL_SORT_FAILURE_HPP
