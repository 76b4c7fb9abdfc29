// SPDX-License-Identifier: MIT
// Compiled as C++14 by the test hpp_needs_cxx17: including lcUtil.hpp must
// stop with one error that names C++17.
#include <lcUtil.hpp>
