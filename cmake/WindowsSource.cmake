# Puts the source tarball of the tree into the Windows zip, as the install
# step of cpack runs it: packaging/orig-tarball.sh makes it, then it takes
# its name in the zip.
#   BBSPG_SOURCE_DIR       the source tree
#   BBSPG_SOURCE_TARBALL   its place under the installation prefix
# SPDX-License-Identifier: GPL-2.0-or-later
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BBSPG_SOURCE_TARBALL}")
get_filename_component(folder "${destination}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND sh "${BBSPG_SOURCE_DIR}/packaging/orig-tarball.sh" "${BBSPG_SOURCE_DIR}" "${folder}"
    OUTPUT_VARIABLE tarball OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "packaging/orig-tarball.sh could not make the source tarball of the zip (status ${status})")
endif()
file(RENAME "${tarball}" "${destination}")
message(STATUS "Installing: ${destination}")
