# SPDX-License-Identifier: MIT
# Run by ctest as it starts (the driver's TEST_INCLUDE_FILES): the driver
# lists its tests with what each needs (needs.h), and each becomes a ctest
# test of its own, or, where the build lacks a need, a test left out, named
# with the reason and reported as skipped, in every run's summary.
#   FEASTDATES_DRIVER     the driver
#   FEASTDATES_ABILITIES  every ability a test may need (Platform.cmake)
#   FEASTDATES_CAN        those this build has; for each other,
#   FEASTDATES_CANNOT_<ability>  the reason
#   FEASTDATES_CMAKE      cmake, for the left-out tests' command
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../Listing.cmake)
feastdates_listing(e2e lines ${FEASTDATES_DRIVER} --feastdates_needs)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(FIND "${line}" "\t" tab)
  string(SUBSTRING "${line}" 0 ${tab} name)
  math(EXPR after "${tab} + 1")
  string(SUBSTRING "${line}" ${after} -1 needs)
  separate_arguments(needs)
  set(reasons "")
  foreach(need IN LISTS needs)
    if(NOT need IN_LIST FEASTDATES_ABILITIES)
      # A need no profile can state: the test would never run anywhere.
      add_test("${name}" ${FEASTDATES_CMAKE} -E echo "needs ${need}, which is no ability of cmake/Platform.cmake")
      set_tests_properties("${name}" PROPERTIES WILL_FAIL TRUE)
      set(reasons "")
      set(name "")
      break()
    elseif(NOT need IN_LIST FEASTDATES_CAN)
      list(APPEND reasons "${FEASTDATES_CANNOT_${need}}")
    endif()
  endforeach()
  if(name STREQUAL "")
    continue()
  endif()
  if(reasons)
    list(REMOVE_DUPLICATES reasons)
    list(JOIN reasons " and " reasons)
    set(left_out "${name} -- left out: ${reasons}")
    add_test("${left_out}" ${FEASTDATES_CMAKE} -E echo "left out: ${reasons}")
    set_tests_properties("${left_out}" PROPERTIES SKIP_REGULAR_EXPRESSION "^left out: " LABELS left-out)
  else()
    add_test("${name}" ${FEASTDATES_DRIVER} "--gtest_filter=${name}")
    set_tests_properties("${name}" PROPERTIES TIMEOUT 300)
  endif()
endforeach()
