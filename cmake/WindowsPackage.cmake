# The zip for Windows (cpack -G ZIP in the build for Windows): bbspg.exe, the
# manual as a text file, the README and the example setups, in one folder.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_PACKAGE_NAME bbspg-${PROJECT_VERSION}-windows-x86_64)
install(TARGETS bbspg RUNTIME DESTINATION ${BBSPG_PACKAGE_NAME})

# The manual page as plain text with CR LF line ends, for any Windows editor.
find_program(BBSPG_GROFF groff)
if(BBSPG_GROFF)
    set(BBSPG_MANUAL_TEXT ${CMAKE_CURRENT_BINARY_DIR}/bbspg.txt)
    add_custom_command(OUTPUT ${BBSPG_MANUAL_TEXT}
        COMMAND sh -c "'${BBSPG_GROFF}' -man -Tascii -P-cbou '${CMAKE_CURRENT_SOURCE_DIR}/man/bbspg.1' | sed 's/$/\\r/' > '${BBSPG_MANUAL_TEXT}'"
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/bbspg.1
        COMMENT "Writing the manual page as text"
        VERBATIM)
    add_custom_target(manual_text ALL DEPENDS ${BBSPG_MANUAL_TEXT})
    install(FILES ${BBSPG_MANUAL_TEXT} DESTINATION ${BBSPG_PACKAGE_NAME})
else()
    message(WARNING "groff not found: the zip for Windows holds no manual")
endif()

# The example setups keep their CR LF line ends. Their shell scripts do not
# run on Windows: in place of make-user-file.sh the section example gets the
# user file it makes, with three callers of languages 0, 1 and 4.
install(FILES README.md COPYING DESTINATION ${BBSPG_PACKAGE_NAME})
install(DIRECTORY examples/ DESTINATION ${BBSPG_PACKAGE_NAME}/examples
    PATTERN .gitattributes EXCLUDE
    PATTERN *.sh EXCLUDE)
set(BBSPG_EXAMPLE_USERS ${CMAKE_CURRENT_BINARY_DIR}/examples/INF.SYS)
add_custom_command(OUTPUT ${BBSPG_EXAMPLE_USERS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/examples
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/examples/make-user-file.sh ${BBSPG_EXAMPLE_USERS} I7ABC:0 I7XYZ:1 I7QRS:4
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/make-user-file.sh
    COMMENT "Making the example user file INF.SYS"
    VERBATIM)
add_custom_target(example_users ALL DEPENDS ${BBSPG_EXAMPLE_USERS})
install(FILES ${BBSPG_EXAMPLE_USERS} DESTINATION ${BBSPG_PACKAGE_NAME}/examples/sections)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME bbspg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${BBSPG_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
