# Installation of the program, its manual page and the example setups, and
# the Debian package of the same files (cpack -G DEB).
# SPDX-License-Identifier: GPL-2.0-or-later
include(GNUInstallDirs)

install(TARGETS bbspg bbspg-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped (cmake --install --strip, and the package) as Debian strips
# programs: the compilers' .comment section goes too.
if(CMAKE_OBJCOPY)
    foreach(program bbspg bbspg-check)
        install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR \"objcopy could not take the .comment section out of ${program}\")
            endif()
        endif()")
    endforeach()
endif()

# Debian keeps manual pages compressed with gzip -9n (no name, no time stamp,
# so the package is the same on every build); man reads them so everywhere.
find_program(BBSPG_GZIP gzip)
set(BBSPG_MANUALS)
foreach(page bbspg bbspg-check)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1)
    if(BBSPG_GZIP)
        set(manual ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
        add_custom_command(OUTPUT ${manual}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
            COMMAND ${BBSPG_GZIP} -9 -n -c ${source} > ${manual}
            DEPENDS ${source}
            COMMENT "Compressing the manual page ${page}.1")
    else()
        set(manual ${source})
    endif()
    list(APPEND BBSPG_MANUALS ${manual})
endforeach()
add_custom_target(manual ALL DEPENDS ${BBSPG_MANUALS})
install(FILES ${BBSPG_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README and the example setups, with their CR LF line ends kept.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                          GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    PATTERN .gitattributes EXCLUDE
    PATTERN *.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The licence in Debian's machine-readable form, and the changelog, which
# Debian wants as changelog.gz for a package without a Debian revision,
# signed by BBSPG_MAINTAINER.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(BBSPG_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
configure_file(packaging/changelog ${BBSPG_CHANGELOG} @ONLY)
if(BBSPG_GZIP)
    add_custom_command(OUTPUT ${BBSPG_CHANGELOG}.gz
        COMMAND ${BBSPG_GZIP} -9 -n -c ${BBSPG_CHANGELOG} > ${BBSPG_CHANGELOG}.gz
        DEPENDS ${BBSPG_CHANGELOG}
        COMMENT "Compressing the changelog")
    set(BBSPG_CHANGELOG ${BBSPG_CHANGELOG}.gz)
endif()
add_custom_target(changelog ALL DEPENDS ${BBSPG_CHANGELOG})
install(FILES ${BBSPG_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bbspg)
set(CPACK_PACKAGE_VENDOR "bbspg developers")
set(CPACK_PACKAGE_CONTACT ${BBSPG_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multipurpose external program (PG) for packet-radio BBSs")
set(CPACK_PACKAGE_DESCRIPTION
"bbspg is an external program, a PG, that a packet-radio bulletin-board
system on Linux, such as the FBB BBS or LinBPQ, starts once for each
connected caller. Copied or linked under the name of each program the BBS
calls, it reads a configuration file of that name and either shows the
caller one section of a text file, chosen by the caller's language in the
BBS user file INF.SYS, or writes the lines of a command file back to the
BBS as commands, with the caller's values filled in. A table of callsign
exceptions can divert single callers to a sub-program, a fixed line of
text or a fixed command line.

It is one statically linked executable that allocates no memory at run
time and never writes a file. The manual page bbspg(1) describes its files
and exit statuses; example setups are in /usr/share/doc/bbspg/examples.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Linked statically: the package depends on nothing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only in the package: lintian's override for the static program.
configure_file(packaging/lintian-overrides ${CMAKE_CURRENT_BINARY_DIR}/packaging/lintian/bbspg COPYONLY)
set(CPACK_INSTALLED_DIRECTORIES
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/lintian
    ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
include(CPack)
