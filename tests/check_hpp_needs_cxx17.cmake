# SPDX-License-Identifier: MIT
# Compiles a file that includes lcUtil.hpp as C++14: the compiler must fail
# with exactly one error, and that error must name C++17.
# usage: cmake -DCXX=<compiler> -DINCLUDE_DIR=<include> -DSOURCE=<file> -P check_hpp_needs_cxx17.cmake
# LC_ALL=C: a translated compiler would not say "error:".
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${CXX}" -std=c++14 -fsyntax-only "-I${INCLUDE_DIR}" "${SOURCE}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status EQUAL 0)
    message(FATAL_ERROR "lcUtil.hpp compiled as C++14 without an error")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
if(NOT count EQUAL 1 OR NOT output MATCHES "C\\+\\+17")
    message(FATAL_ERROR "expected one error naming C++17, the compiler said:\n${output}")
endif()
message(STATUS "C++14: one error, naming C++17")
