# The build for Windows: the version resources of bbspg.exe,
# bbspg-check.exe and bbspg-new.exe, and the zip for
# BPQ32 sysops (cpack -G ZIP), whose files come from packaging/windows/ with
# CR LF line ends, as Windows editors want them, beside the source tarball of
# the tree it was built from. The same source gives the same zip, byte for
# byte, wherever and whenever it is built.
# SPDX-License-Identifier: GPL-2.0-or-later
enable_language(RC)
set(BBSPG_WINDOWS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)

# Gives the executable of target a version resource with the project's
# version and the description given.
function(bbspg_version_resource target description)
    set(BBSPG_RESOURCE_NAME ${target})
    set(BBSPG_RESOURCE_FILE ${target}.exe)
    set(BBSPG_RESOURCE_DESCRIPTION ${description})
    # A snapshot has a fourth number, the commits since its release.
    set(BBSPG_RESOURCE_TWEAK 0)
    if(NOT "${PROJECT_VERSION_TWEAK}" STREQUAL "")
        set(BBSPG_RESOURCE_TWEAK ${PROJECT_VERSION_TWEAK})
    endif()
    configure_file(${BBSPG_WINDOWS_DIR}/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
endfunction()
bbspg_version_resource(bbspg "${PROJECT_DESCRIPTION}")
bbspg_version_resource(bbspg-check "Shows how bbspg reads a setup, before a caller does")
bbspg_version_resource(bbspg-new "Makes a first PG of bbspg beside a BBS, checked and removable")

# Copies a text file with CR LF line ends, whatever ends its lines had; with
# VERSION, @BBSPG_VERSION@ in it becomes the programs' version.
function(bbspg_crlf_copy source destination)
    cmake_parse_arguments(PARSE_ARGV 2 COPY "VERSION" "" "")
    file(READ ${source} text)
    if(COPY_VERSION)
        string(REPLACE "@BBSPG_VERSION@" "${BBSPG_VERSION}" text "${text}")
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${destination} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The time of the zip's files and of the programs' headers: that of the
# changelog's first entry, as dpkg-buildpackage sets SOURCE_DATE_EPOCH and as
# the source tarball has it, so the same source gives the same bytes.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog BBSPG_CHANGELOG_SIGNATURE REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" BBSPG_CHANGELOG_DATE "${BBSPG_CHANGELOG_SIGNATURE}")
execute_process(COMMAND date -u -d "${BBSPG_CHANGELOG_DATE}" +%s
    OUTPUT_VARIABLE BBSPG_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT BBSPG_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "debian/changelog: the first entry's date '${BBSPG_CHANGELOG_DATE}' is no date")
endif()
# The linker stamps no time into the programs' headers; the strip of the
# zip stamps the changelog's.
target_link_options(bbspg PRIVATE LINKER:--no-insert-timestamp)
target_link_options(bbspg-check PRIVATE LINKER:--no-insert-timestamp)
target_link_options(bbspg-new PRIVATE LINKER:--no-insert-timestamp)
install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${BBSPG_SOURCE_DATE_EPOCH})")

set(BBSPG_PACKAGE_NAME bbspg-${BBSPG_VERSION}-windows-x86_64)
set(BBSPG_PACKAGE_FILES ${CMAKE_CURRENT_BINARY_DIR}/windows-package)
install(TARGETS bbspg bbspg-check bbspg-new RUNTIME DESTINATION ${BBSPG_PACKAGE_NAME})

bbspg_crlf_copy(${BBSPG_WINDOWS_DIR}/README.txt ${BBSPG_PACKAGE_FILES}/README.txt VERSION)
bbspg_crlf_copy(${BBSPG_WINDOWS_DIR}/SOURCE.txt ${BBSPG_PACKAGE_FILES}/SOURCE.txt VERSION)
# The manuals are the manual pages' Windows parts, as text: a rule changed
# in a page changes in the zip too.
find_program(BBSPG_MANDOC mandoc)
if(NOT BBSPG_MANDOC)
    message(FATAL_ERROR "mandoc was not found (Debian package mandoc): the manuals of the Windows zip "
                        "are made from the manual pages with it.")
endif()
foreach(page bbspg bbspg-check bbspg-new)
    add_custom_command(OUTPUT ${BBSPG_PACKAGE_FILES}/${page}.txt
        COMMAND ${CMAKE_COMMAND} -DMANDOC=${BBSPG_MANDOC} -DPAGE=${BBSPG_MANUAL_DIR}/${page}.1
                -DTEXT=${BBSPG_PACKAGE_FILES}/${page}.txt -P ${CMAKE_CURRENT_LIST_DIR}/WindowsManual.cmake
        DEPENDS ${BBSPG_MANUAL_DIR}/${page}.1 ${CMAKE_CURRENT_LIST_DIR}/WindowsManual.cmake
        COMMENT "Making the Windows manual ${page}.txt from man/${page}.1"
        VERBATIM)
    list(APPEND BBSPG_WINDOWS_MANUALS ${BBSPG_PACKAGE_FILES}/${page}.txt)
endforeach()
add_custom_target(windows_manuals ALL DEPENDS ${BBSPG_WINDOWS_MANUALS})
bbspg_crlf_copy(${CMAKE_CURRENT_SOURCE_DIR}/COPYING ${BBSPG_PACKAGE_FILES}/LICENSE.txt)
install(FILES ${BBSPG_PACKAGE_FILES}/README.txt ${BBSPG_PACKAGE_FILES}/bbspg.txt ${BBSPG_PACKAGE_FILES}/bbspg-check.txt
    ${BBSPG_PACKAGE_FILES}/bbspg-new.txt ${BBSPG_PACKAGE_FILES}/LICENSE.txt ${BBSPG_PACKAGE_FILES}/SOURCE.txt
    DESTINATION ${BBSPG_PACKAGE_NAME})

# The licence asks that whoever gets the programs can get their source, and
# the project has no public home to point to: the zip holds the source
# tarball, made when the zip is (the tree as it is then, the one the
# programs were built from), the same bytes as the Debian source package's.
install(CODE "set(BBSPG_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(BBSPG_SOURCE_TARBALL \"${BBSPG_PACKAGE_NAME}/bbspg-${BBSPG_VERSION}.tar.gz\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WindowsSource.cmake)

# The example PGs, laid out as in BPQ32's PG folder, with the user file
# INF.SYS of three callers whose languages are 0, 1 and 4.
file(GLOB BBSPG_WINDOWS_EXAMPLES CONFIGURE_DEPENDS ${BBSPG_WINDOWS_DIR}/examples/PG/*)
foreach(example IN LISTS BBSPG_WINDOWS_EXAMPLES)
    get_filename_component(name ${example} NAME)
    bbspg_crlf_copy(${example} ${BBSPG_PACKAGE_FILES}/examples/PG/${name})
    install(FILES ${BBSPG_PACKAGE_FILES}/examples/PG/${name} DESTINATION ${BBSPG_PACKAGE_NAME}/examples/PG)
endforeach()
set(BBSPG_EXAMPLE_USERS ${BBSPG_PACKAGE_FILES}/examples/PG/INF.SYS)
add_custom_command(OUTPUT ${BBSPG_EXAMPLE_USERS}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/examples/make-user-file.sh ${BBSPG_EXAMPLE_USERS} I7ABC:0 I7XYZ:1 I7QRS:4
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/make-user-file.sh
    COMMENT "Making the example user file INF.SYS"
    VERBATIM)
add_custom_target(example_users ALL DEPENDS ${BBSPG_EXAMPLE_USERS})
install(FILES ${BBSPG_EXAMPLE_USERS} DESTINATION ${BBSPG_PACKAGE_NAME}/examples/PG)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME bbspg)
set(CPACK_PACKAGE_VERSION ${BBSPG_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${BBSPG_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
# CPack's own zip takes the files' times, owners and modes and the order the
# folder lists them in: the zip is made again from the same files, sorted,
# with fixed times and modes, and no owner.
find_program(BBSPG_ZIP zip)
if(NOT BBSPG_ZIP)
    message(FATAL_ERROR "zip was not found (Debian package zip): the Windows zip is made with it.")
endif()
set(CPACK_BBSPG_ZIP ${BBSPG_ZIP})
set(CPACK_BBSPG_SOURCE_DATE_EPOCH ${BBSPG_SOURCE_DATE_EPOCH})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WindowsZip.cmake)
include(CPack)
