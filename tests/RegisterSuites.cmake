# SPDX-License-Identifier: MIT
# Run by ctest as it starts (feastdates_add_suites in GoogleTest.cmake): the
# program lists its cases, under the build's runner where it has one, and
# each test suite becomes a ctest test that runs the suite's cases.
#   FEASTDATES_PROGRAM  the GoogleTest program
#   FEASTDATES_RUNNER   the command in front of it, or nothing
#   FEASTDATES_CMAKE    cmake, for the test that reports a failed listing
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Listing.cmake)
get_filename_component(program_name "${FEASTDATES_PROGRAM}" NAME_WE)
feastdates_listing(${program_name} lines ${FEASTDATES_RUNNER} ${FEASTDATES_PROGRAM} --gtest_list_tests)
# A suite's line is its name and a dot, at the line's start (a
# parameterized suite's with its prefix, "Lines/ReadYearTest."), perhaps with
# a comment after it; its cases' lines are indented.
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite ${CMAKE_MATCH_1})
    add_test("${suite}" ${FEASTDATES_RUNNER} ${FEASTDATES_PROGRAM} "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES TIMEOUT 300)
  endif()
endforeach()
