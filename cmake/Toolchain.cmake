# SPDX-License-Identifier: MIT
# What made the program, as the end-to-end tests name it: a figure checked
# exactly (an address, an offset, a source line) holds only for the
# toolchain it was taken from, and is checked by its form on any other.  The
# toolchain is "<compiler> <version> for <processor> with <C library>", the
# words of the profile's FIGURES; this sets
#   FEASTDATES_C_LIBRARY      "glibc 2.36", msvcrt, wasi-libc or unknown
#   FEASTDATES_ADDED_FLAGS    the compiler flags added to the build (CMAKE_CXX_FLAGS)
#   FEASTDATES_EXACT_FIGURES  ON on the profile's FIGURES toolchain, in the
#                             release configuration, with no flag added
include_guard(GLOBAL)

# The C library is named by the version its headers give: Debian's C library
# headers come with the very library they belong to.
file(WRITE ${PROJECT_BINARY_DIR}/c_library.cpp [=[
#include <cstdio>
#if defined(__GLIBC__)
glibc __GLIBC__ __GLIBC_MINOR__
#elif defined(__MSVCRT__)
msvcrt
#elif defined(__wasi__)
wasi-libc
#else
unknown
#endif
]=])
# The compiler as the build runs it: its target and its flags (the WebAssembly
# build's flags name its headers).
set(probe_target "")
if(CMAKE_CXX_COMPILER_TARGET)
  set(probe_target --target=${CMAKE_CXX_COMPILER_TARGET})
endif()
separate_arguments(probe_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${probe_target} ${probe_flags} -E -P ${PROJECT_BINARY_DIR}/c_library.cpp
  OUTPUT_VARIABLE c_library_words RESULT_VARIABLE c_library_probe ERROR_QUIET)
set(FEASTDATES_C_LIBRARY unknown)
if(c_library_probe EQUAL 0 AND c_library_words MATCHES "glibc ([0-9]+) ([0-9]+)")
  set(FEASTDATES_C_LIBRARY "glibc ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
elseif(c_library_probe EQUAL 0 AND c_library_words MATCHES "msvcrt")
  set(FEASTDATES_C_LIBRARY msvcrt)
elseif(c_library_probe EQUAL 0 AND c_library_words MATCHES "wasi-libc")
  set(FEASTDATES_C_LIBRARY wasi-libc)
endif()
string(STRIP "${CMAKE_CXX_FLAGS}" FEASTDATES_ADDED_FLAGS)

include(${CMAKE_CURRENT_LIST_DIR}/CompilerName.cmake)
feastdates_compiler_name(compiler_word)
string(REPLACE "_" "-" processor_word "${CMAKE_SYSTEM_PROCESSOR}")
set(this_toolchain "${compiler_word} ${CMAKE_CXX_COMPILER_VERSION} for ${processor_word} with ${FEASTDATES_C_LIBRARY}")
set(FEASTDATES_EXACT_FIGURES OFF)
if(FEASTDATES_FIGURES AND this_toolchain STREQUAL FEASTDATES_FIGURES AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo"
   AND NOT FEASTDATES_SANITIZERS AND NOT FEASTDATES_COVERAGE AND FEASTDATES_ADDED_FLAGS STREQUAL "")
  set(FEASTDATES_EXACT_FIGURES ON)
  message(STATUS "The documents' figures are checked exactly: this build is the ${this_toolchain} they were taken with")
else()
  message(STATUS "The documents' figures are checked by their form: this build is the ${CMAKE_BUILD_TYPE} build of ${this_toolchain}")
endif()
