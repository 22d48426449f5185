# The release date of the version in debian/changelog, and the manual pages
# with that version and date in their .TH lines, in build/man/. The version
# itself, BBSPG_VERSION, comes from packaging/version.sh.
# SPDX-License-Identifier: GPL-2.0-or-later

# The date of the changelog's first entry, as YYYY-MM-DD: the same on every
# build of the same source, as the date of a reproducible build must be.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog BBSPG_CHANGELOG_TRAILER
     REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT BBSPG_CHANGELOG_TRAILER MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog: the first entry has no trailer line with a date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
    message(FATAL_ERROR "debian/changelog: the first entry's date has no month of English")
endif()
math(EXPR month "${month} + 1")
string(LENGTH ${day} digits)
if(digits EQUAL 1)
    set(day 0${day})
endif()
if(month LESS 10)
    set(month 0${month})
endif()
set(BBSPG_RELEASE_DATE ${year}-${month}-${day})

# A new changelog entry makes a new version: the build configures itself
# again then. Nothing else of the source, its git history least of all,
# changes the version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/packaging/version.sh)

# The manual pages as installed, before compression.
set(BBSPG_MANUAL_DIR ${PROJECT_BINARY_DIR}/man)
foreach(page bbspg bbspg-check bbspg-new)
    configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1 ${BBSPG_MANUAL_DIR}/${page}.1 @ONLY)
endforeach()
