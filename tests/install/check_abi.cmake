# SPDX-License-Identifier: MIT
# Fails on any difference between the ABI of the built shared library and the
# baseline under abi/: a function added or removed, or a change to a
# parameter or return type, harmless or not. The library is read with the
# same abidw options that wrote the baseline. Says "SKIP:" (the test's skip
# pattern) when libabigail is not installed.
# usage: cmake -DABIDW=<abidw> -DABIDIFF=<abidiff> "-DABIDW_OPTIONS=<option;...>"
#              -DBASELINE=<file.abi> -DLIBRARY=<liblcUtil.so.N> -DWORK_DIR=<dir> -P check_abi.cmake
if(NOT ABIDW OR NOT ABIDIFF)
    message("SKIP: abidw or abidiff not found (Debian package abigail-tools)")
    return()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(current "${WORK_DIR}/current.abi")
execute_process(COMMAND "${ABIDW}" ${ABIDW_OPTIONS} --out-file "${current}" "${LIBRARY}"
    ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "abidw ${LIBRARY} failed (${status}):\n${errors}")
endif()
execute_process(COMMAND "${ABIDIFF}" --harmless --no-show-locs "${BASELINE}" "${current}"
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "abidiff exit status ${status}: the ABI of ${LIBRARY} differs from ${BASELINE}.\n"
        "After a deliberate change (see CHANGELOG.md and the SONAME rule in docs/api.md), "
        "write the baseline anew: cmake --build --preset shared --target abi-baseline")
endif()
message(STATUS "the ABI of ${LIBRARY} matches ${BASELINE}")
