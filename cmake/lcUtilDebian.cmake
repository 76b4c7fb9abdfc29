# SPDX-License-Identifier: MIT
# What every Debian package of lcUtil carries, and one call that makes a CPack
# component such a package:
#
#   lcutil_debian_package(<component> NAME <package> SECTION <section>
#       DESCRIPTION <line>... [LINTIAN_OVERRIDES <file>] [CONTROL_EXTRA <file>...])
#
# It names the package, sets its section and extended description (lines of
# at most 80 columns, "." between paragraphs; CPack puts the project's
# DESCRIPTION before it as the synopsis), adds the control files, and
# installs into <component>:
#   /usr/share/doc/<package>/copyright     LICENSE in Debian's machine-readable format
#   /usr/share/doc/<package>/changelog.gz  CHANGELOG.md's entry for this version
#   /usr/share/lintian/overrides/<package> the overrides file, when given
# These are installed only when the component is installed on its own, as
# CPack's DEB generator does, so a plain `cmake --install` leaves them out.
# Call it before include(CPack).

set(LCUTIL_PACKAGE_MAINTAINER "lcUtil developers <lcutil-devel@example.org>" CACHE STRING
    "Maintainer field of the Debian packages: \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${LCUTIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LCUTIL_PACKAGE_MAINTAINER}")
string(TOLOWER "${PROJECT_NAME}" lcutil_debian_source)
set(CPACK_DEBIAN_PACKAGE_SOURCE "${lcutil_debian_source}")
# Control files get the modes Debian prescribes, not those of the checkout
# (which follow the umask).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(lcutil_debian_dir "${PROJECT_BINARY_DIR}/debian")
file(MAKE_DIRECTORY "${lcutil_debian_dir}")

# copyright: the license text of LICENSE under a machine-readable header.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" lcutil_license)
if(NOT lcutil_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by the license text")
endif()
set(lcutil_copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" lcutil_license_text)
string(REGEX REPLACE "\n\n" "\n.\n" lcutil_license_text "${lcutil_license_text}")
string(REGEX REPLACE "\n" "\n " lcutil_license_text "${lcutil_license_text}")
file(CONFIGURE OUTPUT "${lcutil_debian_dir}/copyright" CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${LCUTIL_PACKAGE_MAINTAINER}

Files: *
Copyright: ${lcutil_copyright_holders}
License: Expat
 ${lcutil_license_text}
")

# Appends <text> to <out>, wrapped at 78 columns, the first line after
# <first>, the others after <next>.
function(lcutil_debian_wrap out text first next)
    string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
    set(line "${first}")
    set(result "${${out}}")
    set(empty TRUE)
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(empty)
            string(APPEND line "${word}")
            set(empty FALSE)
        elseif(length GREATER 78)
            string(APPEND result "${line}\n")
            set(line "${next}${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

# changelog: CHANGELOG.md's section "## [<version>] - <yyyy-mm-dd>" as one
# Debian changelog entry, dated on that day.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
file(READ "${PROJECT_SOURCE_DIR}/CHANGELOG.md" lcutil_changelog)
string(REPLACE ";" "<semicolon>" lcutil_changelog "${lcutil_changelog}")
string(REPLACE "[" "<open>" lcutil_changelog "${lcutil_changelog}")
string(REPLACE "]" "<close>" lcutil_changelog "${lcutil_changelog}")
string(REPLACE "`" "" lcutil_changelog "${lcutil_changelog}")
string(REPLACE "\n" ";" lcutil_changelog "${lcutil_changelog}")
set(lcutil_release_date "")
set(lcutil_entry "")
set(lcutil_item "")
set(lcutil_in_section FALSE)
foreach(line IN LISTS lcutil_changelog ITEMS "## end")
    if(line MATCHES "^- |^### |^## " AND NOT lcutil_item STREQUAL "")
        lcutil_debian_wrap(lcutil_entry "${lcutil_item}" "    - " "      ")
        set(lcutil_item "")
    endif()
    if(line MATCHES "^## ")
        if(lcutil_in_section)
            break()
        endif()
        if(line MATCHES "^## <open>${PROJECT_VERSION}<close> - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
            set(lcutil_in_section TRUE)
            set(lcutil_release_date "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3}")
        endif()
    elseif(NOT lcutil_in_section)
    elseif(line MATCHES "^### (.+)$")
        string(APPEND lcutil_entry "  * ${CMAKE_MATCH_1}:\n")
    elseif(line MATCHES "^- (.+)$")
        set(lcutil_item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +(.+)$" AND NOT lcutil_item STREQUAL "")
        string(APPEND lcutil_item " ${CMAKE_MATCH_1}")
    endif()
endforeach()
if(lcutil_release_date STREQUAL "" OR lcutil_entry STREQUAL "")
    message(FATAL_ERROR "CHANGELOG.md has no section '## [${PROJECT_VERSION}] - <yyyy-mm-dd>' with entries; "
        "the Debian packages' changelog is made from it")
endif()
string(REPLACE "<semicolon>" ";" lcutil_entry "${lcutil_entry}")
string(REPLACE "<open>" "[" lcutil_entry "${lcutil_entry}")
string(REPLACE "<close>" "]" lcutil_entry "${lcutil_entry}")
# The release day at 00:00 UTC as an RFC 5322 date, through
# SOURCE_DATE_EPOCH, which string(TIMESTAMP) honours.
string(REGEX MATCHALL "[0-9]+" lcutil_ymd "${lcutil_release_date}")
list(GET lcutil_ymd 0 y)
list(GET lcutil_ymd 1 m)
list(GET lcutil_ymd 2 d)
math(EXPR m "${m}") # drop a leading zero
math(EXPR d "${d}")
if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
else()
    math(EXPR m "${m} - 3")
endif()
math(EXPR lcutil_days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468")
math(EXPR lcutil_epoch "${lcutil_days} * 86400")
set(lcutil_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${lcutil_epoch}")
string(TIMESTAMP lcutil_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${lcutil_saved_epoch}")
file(CONFIGURE OUTPUT "${lcutil_debian_dir}/changelog" CONTENT
"${lcutil_debian_source} (${PROJECT_VERSION}) unstable; urgency=medium

${lcutil_entry}
 -- ${LCUTIL_PACKAGE_MAINTAINER}  ${lcutil_changelog_date}
")
include(lcUtilCompress)
if(NOT LCUTIL_GZIP)
    message(FATAL_ERROR "the Debian packages need gzip for their changelog")
endif()
lcutil_gzip(lcutil-debian-changelog "${lcutil_debian_dir}" "${lcutil_debian_dir}/changelog")

function(lcutil_debian_package component)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SECTION;LINTIAN_OVERRIDES" "DESCRIPTION;CONTROL_EXTRA")
    string(TOUPPER "${component}" upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${arg_NAME}" PARENT_SCOPE)
    set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION "${arg_SECTION}" PARENT_SCOPE)
    list(JOIN arg_DESCRIPTION "\n" description)
    set(CPACK_DEBIAN_${upper}_DESCRIPTION "${description}" PARENT_SCOPE)
    if(arg_CONTROL_EXTRA)
        set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${arg_CONTROL_EXTRA}" PARENT_SCOPE)
    endif()
    set(doc "${CMAKE_INSTALL_DATAROOTDIR}/doc/${arg_NAME}")
    install(FILES "${lcutil_debian_dir}/copyright" "${lcutil_debian_dir}/changelog.gz"
        DESTINATION "${doc}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    if(arg_LINTIAN_OVERRIDES)
        install(FILES "${arg_LINTIAN_OVERRIDES}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
            RENAME "${arg_NAME}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    endif()
endfunction()
