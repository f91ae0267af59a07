# SPDX-License-Identifier: MIT
# The one way a test is left out of a build: it states beside it what it
# needs, as LLVM lit's REQUIRES does, and where the build lacks that, the
# test is registered all the same, as a test left out, named with the reason
# and reported by ctest as skipped, so that every configure prints it and
# every ctest summary lists it.  The end-to-end driver's tests state their
# needs in the C++ beside each test or row (tests/e2e/needs.h), and
# tests/e2e/RegisterTests.cmake registers them the same way.
#
#   feastdates_test(NAME <name> [NEEDS <ability>...] [UNLESS <reason>]
#                   COMMAND <command>... [PROPERTIES <property> <value>...])
#
# NEEDS names abilities of the platform's profile (cmake/Platform.cmake);
# UNLESS gives the reason of a condition of the build's own, such as a tool
# that is not installed, or is empty where it holds.
include_guard(GLOBAL)

# The reasons this build cannot do the `abilities`, joined, in `out`; empty
# if it can do them all.
function(feastdates_unmet out)
  set(reasons "")
  foreach(ability IN LISTS ARGN)
    feastdates_why_not(reason ${ability})
    if(reason)
      list(APPEND reasons "${reason}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reasons)
  list(JOIN reasons " and " reasons)
  set(${out} "${reasons}" PARENT_SCOPE)
endfunction()

# Registers `name` as left out for `reason`.
function(feastdates_left_out name reason)
  message(STATUS "left out of this build: ${name}: ${reason}")
  set(left_out "${name} -- left out: ${reason}")
  add_test(NAME "${left_out}" COMMAND ${CMAKE_COMMAND} -E echo "left out: ${reason}")
  set_tests_properties("${left_out}" PROPERTIES SKIP_REGULAR_EXPRESSION "^left out: " LABELS left-out)
endfunction()

# Whether `name`, which needs the abilities after UNLESS's reason, can run
# here: true in `out`, or false and the test registered as left out.
function(feastdates_test_runs out name unless)
  feastdates_unmet(reason ${ARGN})
  if(unless)
    set(reason "${unless}")
  endif()
  if(reason)
    feastdates_left_out("${name}" "${reason}")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(feastdates_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;UNLESS" "NEEDS;COMMAND;PROPERTIES")
  feastdates_test_runs(runs ${arg_NAME} "${arg_UNLESS}" ${arg_NEEDS})
  if(runs)
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    if(arg_PROPERTIES)
      set_tests_properties(${arg_NAME} PROPERTIES ${arg_PROPERTIES})
    endif()
  endif()
endfunction()
