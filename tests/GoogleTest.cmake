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
