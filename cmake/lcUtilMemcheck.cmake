# SPDX-License-Identifier: MIT
# CTest's memory check step: `ctest -T memcheck` runs each test under
# valgrind's memcheck, and the `memcheck` target does the same for every test
# but the long walks (4 GiB each, hours under valgrind) and the tests that
# replace operator new, which valgrind replaces too. A test fails when
# valgrind reports an invalid read or write, a use of uninitialised memory or
# a definite leak: --error-exitcode turns each such report into a failure.

set(MEMORYCHECK_COMMAND_OPTIONS
    "--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite --track-origins=yes"
    CACHE STRING "Options ctest -T memcheck passes to valgrind")
# Finds valgrind as MEMORYCHECK_COMMAND and writes DartConfiguration.tcl,
# which ctest reads both settings from.
include(CTest)

add_custom_target(memcheck
    COMMAND "${CMAKE_CTEST_COMMAND}" -T memcheck --label-exclude "long-walk|replaces-operator-new" --output-on-failure --no-tests=error
        --parallel 4
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    COMMENT "ctest -T memcheck: every test but the long walks and operator new replacements under valgrind"
    USES_TERMINAL
    VERBATIM)
