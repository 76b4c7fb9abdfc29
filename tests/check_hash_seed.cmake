# SPDX-License-Identifier: MIT
# Runs the hash printer twice: each run must have drawn its secret from the
# operating system, and the two must print different values.
# usage: cmake -DPROGRAM=<hash_seed_print> [-DEMULATOR=<command;args>] -P check_hash_seed.cmake
foreach(run IN ITEMS 1 2)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE output_${run})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run} of ${PROGRAM} failed: ${status}")
    endif()
    if(NOT output_${run} MATCHES "^random source: system\r?\n([0-9a-f]+\r?\n)+$")
        message(FATAL_ERROR "run ${run} printed:\n${output_${run}}")
    endif()
endforeach()
if(output_1 STREQUAL output_2)
    message(FATAL_ERROR "two runs hashed alike:\n${output_1}")
endif()
message(STATUS "two runs, two sets of values:\n${output_1}${output_2}")
