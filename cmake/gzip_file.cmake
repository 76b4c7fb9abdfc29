# SPDX-License-Identifier: MIT
# Compresses one file with gzip -n -9: no file name or time stamp in the
# header, so the result depends on the content only.
# usage: cmake -DGZIP=<gzip> -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip_file.cmake
execute_process(COMMAND "${GZIP}" -n -9 -c "${INPUT}"
    OUTPUT_FILE "${OUTPUT}.partial" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.partial")
    message(FATAL_ERROR "${GZIP} -n -9 ${INPUT} failed: ${status}")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
