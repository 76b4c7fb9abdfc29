# SPDX-License-Identifier: MIT
# Fails on any groff warning in the manual pages, or, given MAN, unless
# `man -l` renders each page as it lies in the checkout, without a warning.
# usage: cmake -DGROFF=<groff> -DPAGES=<page;...> -P check_man_page.cmake
#        cmake -DMAN=<man> -DPAGES=<page;...> -P check_man_page.cmake
foreach(page IN LISTS PAGES)
    if(DEFINED MAN)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C MANWIDTH=80 "${MAN}" -l "${page}"
            OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT text MATCHES "deciding position")
            message(FATAL_ERROR "man -l ${page} (status ${status}) reports:\n${warnings}\nand shows:\n${text}")
        endif()
        message(STATUS "${page}: man -l shows the page")
    else()
        execute_process(COMMAND "${GROFF}" -man -ww -z "${page}"
            ERROR_VARIABLE warnings RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
            message(FATAL_ERROR "${page}: groff reports:\n${warnings}")
        endif()
        message(STATUS "${page}: no markup warnings")
    endif()
endforeach()
