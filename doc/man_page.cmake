# SPDX-License-Identifier: MIT
# The man page of the build that installs it: doc/feastdates.1 with its
# DIAGNOSTICS made true of this build's own program.  The page's source
# quotes the error report of the release build it names, for the year it
# names, and the source line that addr2line makes of its first location;
# another compiler, another processor or another C library writes other
# locations.  Run with cmake -P:
#   PAGE       doc/feastdates.1
#   OUTPUT     the page to write
#   PROGRAM    the built program, run here on the page's year
#   ADDR2LINE  binutils' addr2line, which reads the program's debug information
#   BUILD      what made the program ("g++ 12.2.0 for x86_64")
# The third location of a report lies in the C library that ran the
# program, so the page names the C library it ran with here.
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE} page)

set(sentence_pattern "For the year ([0-9]+), the release build made with [^\n]*[ \n]+[^\n]*writes:\n")
if(NOT page MATCHES "${sentence_pattern}")
  message(FATAL_ERROR "${PAGE} names no year of the sample error report (For the year N, the release build ... writes:)")
endif()
set(sentence "${CMAKE_MATCH_0}")
set(year ${CMAKE_MATCH_1})
string(FIND "${page}" "${sentence}" at)
string(SUBSTRING "${page}" ${at} -1 after)
if(NOT after MATCHES "\n\\.nf\n(([^.][^\n]*)?\n)*\\.fi\n")
  message(FATAL_ERROR "${PAGE}: no .nf/.fi block after '${sentence}'")
endif()
set(old_block "${CMAKE_MATCH_0}")
if(NOT old_block MATCHES "Runtime error [0-9]+ at (0x[0-9A-F]+)")
  message(FATAL_ERROR "${PAGE}: no report in the block after '${sentence}'")
endif()
set(old_location ${CMAKE_MATCH_1})

# The program, on the year alone: it writes the first two reports, then the
# error report, which ends the output.
get_filename_component(scratch ${OUTPUT} DIRECTORY)
file(WRITE ${scratch}/man_page_year.txt "${year}\n")
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${scratch}/man_page_year.txt
  OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "\r" "" output "${output}")
if(NOT output MATCHES "Runtime error ([0-9]+) at (0x[0-9A-F]+)\n.*$")
  message(FATAL_ERROR "${PROGRAM} wrote no error report for ${year} (status ${status}):\n${output}")
endif()
set(report "${CMAKE_MATCH_0}")
set(location ${CMAKE_MATCH_2})
if(NOT status EQUAL CMAKE_MATCH_1)
  message(FATAL_ERROR "${PROGRAM} exited with ${status} after the report of error ${CMAKE_MATCH_1}")
endif()

# The check's line: the first line addr2line prints outside src/base/.
execute_process(COMMAND ${ADDR2LINE} -i -e ${PROGRAM} ${location}
  OUTPUT_VARIABLE chain RESULT_VARIABLE status)
string(REGEX MATCHALL "[^\n]+" chain "${chain}")
set(line "")
foreach(entry IN LISTS chain)
  if(line STREQUAL "" AND NOT entry MATCHES "^src/base/")
    string(REGEX REPLACE " .*" "" line "${entry}")
  endif()
endforeach()
if(NOT status EQUAL 0 OR NOT line MATCHES "^src/[^:]+:[0-9]+$")
  message(FATAL_ERROR "${ADDR2LINE} gives no source line outside src/base/ for ${location}: ${chain}")
endif()

set(c_library "")
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE c_library
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
if(status EQUAL 0 AND c_library MATCHES "^glibc ")
  set(c_library ", run on ${c_library}")
else()
  set(c_library "")
endif()

# The report as roff shows it verbatim: each line as it is (none starts with
# a dot), the empty line that ends it too.
string(REGEX REPLACE "\n$" "" report "${report}")
string(REPLACE "\\" "\\e" report "${report}")
string(REPLACE "-" "\\-" build_words "${BUILD}")
string(REPLACE "${old_block}" "\n.nf\n${report}\n.fi\n" page "${page}")
string(REPLACE "${sentence}" "For the year ${year}, this build of the program (${build_words}${c_library}) writes:\n"
  page "${page}")
string(REPLACE "${old_location}" "${location}" page "${page}")
string(REGEX REPLACE "here src/[^ ,]+:[0-9]+" "here ${line}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
