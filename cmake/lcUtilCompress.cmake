# SPDX-License-Identifier: MIT
# lcutil_gzip(<target> <output-dir> <file>...): the default build writes
# <output-dir>/<name>.gz for each file, compressed reproducibly (gzip -n -9).
# Needs gzip: callers check LCUTIL_GZIP first.
find_program(LCUTIL_GZIP gzip)

function(lcutil_gzip target output_dir)
    # Ninja makes the folder of an output itself; Makefile generators do not.
    file(MAKE_DIRECTORY "${output_dir}")
    set(outputs "")
    foreach(input IN LISTS ARGN)
        get_filename_component(name "${input}" NAME)
        set(output "${output_dir}/${name}.gz")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -DGZIP=${LCUTIL_GZIP} -DINPUT=${input} -DOUTPUT=${output}
                -P "${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake"
            DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake"
            COMMENT "Compressing ${name}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
