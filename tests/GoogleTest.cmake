# SPDX-License-Identifier: MIT
# GoogleTest for the target, where its profile says it runs there (`units`):
# the installed one for a native build; for a cross build, built from
# Debian's sources with the cross compiler, like the program.  (The
# end-to-end driver of a cross build finds the host's in a project of its own.)
# What the tests' own code on the target compiles with, beside the build's flags.
add_library(feastdates_test_code INTERFACE)
if(NOT units)
  return()
elseif(CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${FEASTDATES_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # A tool of the tests, built for each target: quickly, without debug
  # information (the tests' own code keeps the build's flags).
  target_compile_options(gtest PRIVATE -O1 -g0)
  target_compile_options(gtest_main PRIVATE -O1 -g0)
  # The tests' own code on the target, without debug information: the same
  # machine code (the compiler's output does not depend on -g), in three
  # quarters of the time.
  target_compile_options(feastdates_test_code INTERFACE -g0)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# feastdates_add_suites(<target>): each test suite of the
# GoogleTest program <target> becomes a ctest test of its own, its cases run
# in one process (tests/RegisterSuites.cmake lists them as ctest starts, as
# gtest_discover_tests' PRE_TEST mode does).  A process of its own for each
# case cost more than most cases under an emulator: qemu-user ran s390x's
# 154 unit cases in 1.7 s as one process and in 9.7 s of one core one by one.
function(feastdates_add_suites target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(FEASTDATES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(FEASTDATES_RUNNER [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(FEASTDATES_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${PROJECT_SOURCE_DIR}/tests/RegisterSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
