# SPDX-License-Identifier: MIT
# Fails when an object file refers to any symbol it does not define: the
# module must call nothing, not even the compiler's runtime.
# usage: cmake -DNM=<nm> -DOBJECTS=<file;...> -P check_no_undefined.cmake
foreach(object IN LISTS OBJECTS)
    execute_process(COMMAND "${NM}" -u "${object}"
        OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    if(NOT undefined STREQUAL "")
        message(FATAL_ERROR "${object} refers to undefined symbols:\n${undefined}")
    endif()
    message(STATUS "${object}: no undefined symbols")
endforeach()
