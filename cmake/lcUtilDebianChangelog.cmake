# SPDX-License-Identifier: MIT
# lcutil_debian_changelog(<output> VERSION <v> SOURCE <name> MAINTAINER <m>)
#
# Writes one Debian changelog entry for <v> from CHANGELOG.md: the entries of
# its section "## [<v>] - <yyyy-mm-dd>", dated on that day at 00:00 UTC, so the
# file depends on CHANGELOG.md only. A version without a section yet (between
# releases) gets the "Unreleased" entries, dated now (or SOURCE_DATE_EPOCH),
# and a warning.

# Appends <text> to the variable <out>, wrapped at 78 columns, the first line
# after <first>, the others after <next>.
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

# Sets <entry> to the Debian form of the section whose heading matches
# <heading> (in the escaped text <lines>), and <date> to its yyyy-mm-dd.
function(lcutil_debian_changelog_section entry date lines heading)
    set(result "")
    set(day "")
    set(item "")
    set(inside FALSE)
    foreach(line IN LISTS lines ITEMS "## end")
        if(line MATCHES "^- |^### |^## " AND NOT item STREQUAL "")
            lcutil_debian_wrap(result "${item}" "    - " "      ")
            set(item "")
        endif()
        if(line MATCHES "^## ")
            if(inside)
                break()
            endif()
            if(line MATCHES "${heading}")
                set(inside TRUE)
                if(line MATCHES " - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
                    set(day "${CMAKE_MATCH_1}")
                endif()
            endif()
        elseif(NOT inside)
        elseif(line MATCHES "^### (.+)$")
            string(APPEND result "  * ${CMAKE_MATCH_1}:\n")
        elseif(line MATCHES "^- (.+)$")
            set(item "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  +(.+)$" AND NOT item STREQUAL "")
            string(APPEND item " ${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${entry} "${result}" PARENT_SCOPE)
    set(${date} "${day}" PARENT_SCOPE)
endfunction()

function(lcutil_debian_changelog output)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION;SOURCE;MAINTAINER" "")
    set(markdown "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${markdown}")
    file(READ "${markdown}" text)
    # One list element per line, with the characters lists treat specially
    # set aside; backquotes are dropped.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "`" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    string(REPLACE "." "\\." version_regex "${arg_VERSION}")

    lcutil_debian_changelog_section(entry day "${lines}" "^## <open>${version_regex}<close> - [0-9-]+$")
    if(entry STREQUAL "" OR day STREQUAL "")
        lcutil_debian_changelog_section(entry day "${lines}" "^## <open>Unreleased<close>$")
        if(entry STREQUAL "")
            message(FATAL_ERROR "CHANGELOG.md has neither a section '## [${arg_VERSION}] - <yyyy-mm-dd>' "
                "nor an Unreleased one with entries")
        endif()
        message(WARNING "CHANGELOG.md has no section '## [${arg_VERSION}] - <yyyy-mm-dd>': the packages' "
            "changelog lists the Unreleased entries")
        string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
    else()
        # The release day at 00:00 UTC as an RFC 5322 date, through
        # SOURCE_DATE_EPOCH, which string(TIMESTAMP) honours.
        string(REGEX MATCHALL "[0-9]+" ymd "${day}")
        list(GET ymd 0 y)
        list(GET ymd 1 m)
        list(GET ymd 2 d)
        math(EXPR m "${m}") # no leading zero
        math(EXPR d "${d}")
        if(m LESS_EQUAL 2) # count years from March, so that leap days come last
            math(EXPR y "${y} - 1")
            math(EXPR m "${m} + 9")
        else()
            math(EXPR m "${m} - 3")
        endif()
        math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468")
        math(EXPR epoch "${days} * 86400")
        set(saved "$ENV{SOURCE_DATE_EPOCH}")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
        string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
        set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    endif()
    string(REPLACE "<semicolon>" ";" entry "${entry}")
    string(REPLACE "<open>" "[" entry "${entry}")
    string(REPLACE "<close>" "]" entry "${entry}")
    file(CONFIGURE OUTPUT "${output}" CONTENT
"${arg_SOURCE} (${arg_VERSION}) unstable; urgency=medium

${entry}
 -- ${arg_MAINTAINER}  ${stamp}
")
endfunction()
