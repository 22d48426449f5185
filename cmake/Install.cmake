# The programs as they are installed: hardened as Debian builds programs,
# with the linker's maps of what went into them, and their installation with
# the manual pages and the example setups (cmake --install, and the Debian
# package that debian/rules makes of the same installation).
# SPDX-License-Identifier: GPL-2.0-or-later
include(GNUInstallDirs)

# The hardening of dpkg-buildflags where the flags do not come from there
# already (a build by hand): the stack protector, the checked variants of the
# C library's string functions where the code is optimised (glibc has them,
# for bbspg-check; musl has none, so the program gets none), and read-only
# relocations bound at start. The program is static and not position
# independent (doc/packaging.md says why); the checker is an ordinary program of
# the system's C library, position independent as the compiler makes it.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fstack-protector")
    target_compile_options(bbspg_options INTERFACE -fstack-protector-strong)
endif()
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE" AND NOT BBSPG_SANITIZE)
    target_compile_definitions(bbspg_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "relro")
    target_link_options(bbspg_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
# A build-id in the program, which its musl link leaves out by itself (the
# checker's link makes one): bbspg-dbgsym files the program's debugging
# information under it.
target_link_options(bbspg PRIVATE LINKER:--build-id=sha1)

# The linker's map of each installed program: packaging/static-built-using.sh
# reads from the program's which C library and compiler run-time it carries.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/link-maps)
foreach(program bbspg bbspg-check bbspg-new)
    target_link_options(${program} PRIVATE LINKER:-Map=${PROJECT_BINARY_DIR}/link-maps/${program}.map)
endforeach()

# Folders made by the installation are 0755 whatever the umask (0002 on a
# Debian 13 login).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS bbspg bbspg-check bbspg-new RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped (cmake --install --strip, and the package) as Debian strips
# programs: the compilers' .comment section goes too.
if(CMAKE_OBJCOPY)
    foreach(program bbspg bbspg-check bbspg-new)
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

# Debian keeps manual pages and changelogs compressed with gzip -9n (no name,
# no time stamp, so the file is the same on every build); man reads them so
# everywhere. Without gzip they are installed as they are.
find_program(BBSPG_GZIP gzip)
function(bbspg_compressed source output target)
    if(BBSPG_GZIP)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
            COMMAND ${BBSPG_GZIP} -9 -n -c ${source} > ${output}
            DEPENDS ${source}
            COMMENT "Compressing ${source}")
        add_custom_target(${target} ALL DEPENDS ${output})
    endif()
endfunction()

set(BBSPG_MANUALS)
foreach(page bbspg bbspg-check bbspg-new)
    set(manual ${BBSPG_MANUAL_DIR}/${page}.1)
    if(BBSPG_GZIP)
        bbspg_compressed(${manual} ${CMAKE_CURRENT_BINARY_DIR}/compressed/${page}.1.gz manual_${page})
        set(manual ${CMAKE_CURRENT_BINARY_DIR}/compressed/${page}.1.gz)
    endif()
    list(APPEND BBSPG_MANUALS ${manual})
endforeach()
install(FILES ${BBSPG_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README with the guides it links to in doc/, and the example setups,
# with their CR LF line ends kept.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    FILES_MATCHING PATTERN *.md)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    PATTERN .gitattributes EXCLUDE
    PATTERN *.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The build of the Debian package (debian/rules) runs the suite as Debian's
# build daemons run it, as a normal user with only the Build-Depends, by
# debhelper's plain test step: without the tests that build this package
# themselves (label debian) and those under the real FBB BBS, which need root
# (label hosts). CTest leaves out the tests CTestCustom.cmake names, so that
# no pattern has to pass through the shells of make and debhelper.
option(BBSPG_DEBIAN_PACKAGE "Build as debian/rules does: the package's suite, its own documents" OFF)
if(BBSPG_DEBIAN_PACKAGE AND BBSPG_TESTS AND GTest_FOUND)
    # Every test under FBB is one of tests/hosts; tests/install names its
    # package tests.
    get_property(left_out DIRECTORY ${PROJECT_SOURCE_DIR}/tests/hosts PROPERTY TESTS)
    get_directory_property(package_tests DIRECTORY ${PROJECT_SOURCE_DIR}/tests/install DEFINITION BBSPG_DEBIAN_TESTS)
    list(APPEND left_out ${package_tests})
    list(JOIN left_out " " left_out)
    file(WRITE ${PROJECT_BINARY_DIR}/CTestCustom.cmake
        "# Left out of the package build's suite (cmake/Install.cmake).\nset(CTEST_CUSTOM_TESTS_IGNORE ${left_out})\n")
endif()

# The licence in Debian's machine-readable form and the changelog, the
# package's own files, as cmake --install installs them too. The package
# gets them from debhelper instead (debian/rules).
if(NOT BBSPG_DEBIAN_PACKAGE)
    install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
    if(BBSPG_GZIP)
        bbspg_compressed(${changelog} ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz changelog)
        set(changelog ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz)
    endif()
    install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
