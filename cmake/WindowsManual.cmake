# Makes a manual of the Windows zip from its manual page: the page as the
# build configured it, with the register windows set to 1 (so that the
# page's Windows parts stand in place of its Linux ones) and "for Windows"
# after the version, rendered as plain text by mandoc, with CR LF line ends
# as Notepad wants them.
#   cmake -DMANDOC=PATH -DPAGE=FILE.1 -DTEXT=FILE.txt -P WindowsManual.cmake
# SPDX-License-Identifier: GPL-2.0-or-later
file(READ ${PAGE} page)
string(FIND "${page}" "\n.nr windows 0\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no line \".nr windows 0\" to make its Windows manual by")
endif()
string(REPLACE "\n.nr windows 0\n" "\n.nr windows 1\n" page "${page}")
string(REGEX REPLACE "(\n\\.TH [^\n]*\"bbspg [^\"]*)\"" "\\1 for Windows\"" page "${page}")
set(windows_page ${TEXT}.1)
file(WRITE ${windows_page} "${page}")
execute_process(COMMAND ${MANDOC} -T ascii ${windows_page}
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT "${errors}" STREQUAL "")
    message(FATAL_ERROR "mandoc could not render ${windows_page} (status ${status}): ${errors}")
endif()
# mandoc marks bold and underlined letters by overstriking them: a letter,
# a backspace and the letter or an underscore again. Plain text keeps the
# letter alone.
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
