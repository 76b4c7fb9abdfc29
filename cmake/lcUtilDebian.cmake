# SPDX-License-Identifier: MIT
# What every Debian package of lcUtil carries, and one call that makes a CPack
# component such a package:
#
#   lcutil_debian_package(<component> NAME <package> SECTION <section>
#       SUMMARY <synopsis> DESCRIPTION <line>... [LINTIAN_OVERRIDES <file>]
#       [CONTROL_EXTRA <file>...])
#
# It names the package, sets its section, its own synopsis (so that `apt
# search` tells the packages apart) and its extended description (lines of
# at most 80 columns, "." between paragraphs), adds the control files, and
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

# changelog: this version's entry of CHANGELOG.md.
include(lcUtilDebianChangelog)
lcutil_debian_changelog("${lcutil_debian_dir}/changelog" VERSION "${PROJECT_VERSION}"
    SOURCE "${lcutil_debian_source}" MAINTAINER "${LCUTIL_PACKAGE_MAINTAINER}")
include(lcUtilCompress)
set(lcutil_debian_docs "${lcutil_debian_dir}/copyright")
if(LCUTIL_GZIP)
    lcutil_gzip(lcutil-debian-changelog "${lcutil_debian_dir}" "${lcutil_debian_dir}/changelog")
    list(APPEND lcutil_debian_docs "${lcutil_debian_dir}/changelog.gz")
else()
    message(STATUS "No gzip: the Debian packages will lack their changelog")
endif()

function(lcutil_debian_package component)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SECTION;SUMMARY;LINTIAN_OVERRIDES" "DESCRIPTION;CONTROL_EXTRA")
    string(TOUPPER "${component}" upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${arg_NAME}" PARENT_SCOPE)
    set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION "${arg_SECTION}" PARENT_SCOPE)
    # The first line is the synopsis: lcUtilCPackProject.cmake keeps CPack
    # from putting the project's summary before it.
    list(JOIN arg_DESCRIPTION "\n" description)
    string(PREPEND description "${arg_SUMMARY}\n")
    set(CPACK_DEBIAN_${upper}_DESCRIPTION "${description}" PARENT_SCOPE)
    if(arg_CONTROL_EXTRA)
        set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${arg_CONTROL_EXTRA}" PARENT_SCOPE)
    endif()
    set(doc "${CMAKE_INSTALL_DATAROOTDIR}/doc/${arg_NAME}")
    install(FILES ${lcutil_debian_docs} DESTINATION "${doc}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    if(arg_LINTIAN_OVERRIDES)
        install(FILES "${arg_LINTIAN_OVERRIDES}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
            RENAME "${arg_NAME}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    endif()
endfunction()
