# Makes the Windows zip again after cpack -G ZIP, from the same files, so
# that the same source gives the same bytes: CPack's zip takes the order
# the folder lists its files in and their times, owners and modes. Here the
# files come sorted by name, with the time of the changelog's first entry
# (in UTC: a zip keeps local time), the modes of a package (0644, 0755 for
# a program), no folder entries and no extra fields (zip -X: no owner, no
# second time); the source tarball is stored as it is, being compressed.
# Run by cpack as a post-build script: CPACK_TEMPORARY_DIRECTORY holds the
# files, CPACK_PACKAGE_FILES names the zip.
# SPDX-License-Identifier: GPL-2.0-or-later
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT files)
foreach(file IN LISTS files)
    set(path "${CPACK_TEMPORARY_DIRECTORY}/${file}")
    if(file MATCHES "\\.exe$")
        file(CHMOD "${path}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
            WORLD_EXECUTE)
    else()
        file(CHMOD "${path}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    execute_process(COMMAND touch -d @${CPACK_BBSPG_SOURCE_DATE_EPOCH} "${path}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not set the time of ${path}")
    endif()
endforeach()
list(JOIN files "\n" listed)
set(list_file "${CPACK_TOPLEVEL_DIRECTORY}/zip-files.txt")
file(WRITE "${list_file}" "${listed}\n")
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE "${zip}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_BBSPG_ZIP} -X -D -q -n .tar.gz -@ "${zip}"
        INPUT_FILE "${list_file}" WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "zip could not make ${zip} (status ${status})")
    endif()
endforeach()
