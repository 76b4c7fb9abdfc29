# SPDX-License-Identifier: MIT
# Fails on any groff warning in the manual pages.
# usage: cmake -DGROFF=<groff> -DPAGES=<page;...> -P check_man_page.cmake
foreach(page IN LISTS PAGES)
    execute_process(COMMAND "${GROFF}" -man -ww -z "${page}"
        ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "${page}: groff reports:\n${warnings}")
    endif()
    message(STATUS "${page}: no markup warnings")
endforeach()
