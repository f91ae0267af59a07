# SPDX-License-Identifier: MIT
# For the scripts that ctest runs as it starts (RegisterSuites.cmake,
# e2e/RegisterTests.cmake): a program's list of its tests.
#   feastdates_listing(<name> <lines-var> <command>...)
# runs <command>, which lists the tests, and sets <lines-var> to the lines it
# wrote.  Where it fails, the list is empty and a failing test <name>_listing
# stands for the tests, with a warning that says why; FEASTDATES_CMAKE is
# cmake, for that test's command.
function(feastdates_listing name lines_var)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE listing ERROR_VARIABLE failure RESULT_VARIABLE listed TIMEOUT 120)
  if(NOT listed EQUAL 0)
    add_test(${name}_listing ${FEASTDATES_CMAKE} -E false)
    list(JOIN ARGN " " command)
    message(WARNING "${command} failed (${listed}): ${failure}")
    set(listing "")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(${lines_var} "${lines}" PARENT_SCOPE)
endfunction()
