# SPDX-License-Identifier: MIT
# What the end-to-end tests know of the program, in one source file that the
# build writes: tests/e2e/this_build.cpp.in, with each @FEASTDATES_<fact>@ as
# the platform's profile states it (cmake/Platform.cmake) or as this file or
# cmake/Toolchain.cmake finds it, becomes this_build.cpp, which the driver
# compiles and tests/e2e/this_build.h declares.  A new fact is a line of each,
# and nothing here.  The driver is a project of its own (tests/Driver.cmake):
# FEASTDATES_FACTS carries to it the few facts its own CMake reads
# (FEASTDATES_DRIVER_FACTS below).
set(FEASTDATES_PROGRAM $<TARGET_FILE:feastdates>)
set(FEASTDATES_DEBUG_FILE $<TARGET_FILE:feastdates>)
if(FEASTDATES_FLAT_IMAGE)
  set(FEASTDATES_PROGRAM ${FEASTDATES_COM})
endif()
# The emulator by its full path: the driver runs it with an empty
# environment, and under strace, neither of which searches PATH.
set(FEASTDATES_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
if(FEASTDATES_EMULATOR)
  list(POP_FRONT FEASTDATES_EMULATOR emulator_command)
  find_program(emulator_path ${emulator_command} REQUIRED)
  list(PREPEND FEASTDATES_EMULATOR ${emulator_path})
endif()
set(FEASTDATES_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The tools the tests run the program under are the build machine's; a test
# that needs one that is not installed is left out with the others.
find_program(FEASTDATES_STRACE strace PATHS /usr/bin NO_DEFAULT_PATH)
find_program(FEASTDATES_VALGRIND valgrind PATHS /usr/bin NO_DEFAULT_PATH)
set(missing "")
if(NOT FEASTDATES_STRACE)
  list(APPEND missing strace-record strace-write strace-read)
endif()
if(NOT FEASTDATES_VALGRIND)
  list(APPEND missing valgrind)
endif()
foreach(ability IN LISTS missing)
  if(ability IN_LIST FEASTDATES_CAN)
    list(REMOVE_ITEM FEASTDATES_CAN ${ability})
    string(REGEX REPLACE "-.*" "" tool ${ability})
    set(FEASTDATES_CANNOT_${ability} "${tool} is not installed (scripts/install-deps tests installs it)")
  endif()
endforeach()
# A test of the documents' own rows: each preset's build must find its
# addr2line command in doc/error-locations.md, and a build of no preset has
# none to find.
list(APPEND FEASTDATES_ABILITIES preset-build)
if(FEASTDATES_PRESET)
  list(APPEND FEASTDATES_CAN preset-build)
else()
  set(FEASTDATES_CANNOT_preset-build "this build is no preset's, and doc/error-locations.md's commands name the presets' folders")
endif()

# The facts first, then the program's paths, which are known once the build
# is generated.
set(FEASTDATES_THIS_BUILD ${CMAKE_CURRENT_BINARY_DIR}/this_build)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/e2e/this_build.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/this_build.cpp.in @ONLY)
file(GENERATE OUTPUT ${FEASTDATES_THIS_BUILD}/this_build.cpp INPUT ${CMAKE_CURRENT_BINARY_DIR}/this_build.cpp.in)

# What the driver's CMake reads: where its sources and this_build.cpp are,
# and which tests to leave out, with the reasons.
set(FEASTDATES_DRIVER_FACTS SOURCE_DIR THIS_BUILD ABILITIES CAN)
foreach(ability IN LISTS FEASTDATES_ABILITIES)
  if(NOT ability IN_LIST FEASTDATES_CAN)
    list(APPEND FEASTDATES_DRIVER_FACTS CANNOT_${ability})
  endif()
endforeach()
set(facts "")
foreach(fact IN LISTS FEASTDATES_DRIVER_FACTS)
  string(APPEND facts "set(FEASTDATES_${fact} [==[${FEASTDATES_${fact}}]==])\n")
endforeach()
set(FEASTDATES_FACTS ${CMAKE_CURRENT_BINARY_DIR}/driver_facts.cmake)
file(GENERATE OUTPUT ${FEASTDATES_FACTS} CONTENT "${facts}")
