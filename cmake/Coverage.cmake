# SPDX-License-Identifier: MIT
# The coverage build (FEASTDATES_COVERAGE, the coverage preset): clang's
# source-based coverage of the program's own code, src/, by the tests: the
# release build, compiled with -fprofile-instr-generate and -fcoverage-mapping.
#
# Each process writes its counts into a profile named at build time, in
# build/coverage/profiles: the end-to-end driver starts the program with an
# environment of its own, where LLVM_PROFILE_FILE would not reach it.  "%4m"
# pools the profiles of each program into 4 files, merged as they are
# written.  The profile runtime writes them as a process exits, which the
# program's end (_exit) skips: the POSIX seam writes it first where
# FEASTDATES_WRITES_PROFILE says so (system_posix.cpp), in this build only.
#
# The build preset coverage-report merges the profiles of a test run, writes
# build/coverage/coverage.txt (src/ per file: regions, functions, lines,
# branches) and fails on a line of src/ that this build compiles and no test
# ran, unless tests/coverage/unrun-lines.txt gives its reason (tests/coverage/report.py).
include_guard(GLOBAL)

set(FEASTDATES_COVERAGE_PROFILES ${PROJECT_BINARY_DIR}/profiles)

# The abilities that the profile runtime takes from the build, the way the
# sanitizers take theirs (feastdates_platform_sanitized).
function(feastdates_platform_profiled)
  if(NOT FEASTDATES_COVERAGE)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT FEASTDATES_SYSTEM STREQUAL "posix")
    message(FATAL_ERROR "FEASTDATES_COVERAGE is clang's source-based coverage of a POSIX build")
  endif()
  # Its requests on the profile's own descriptor leave the standard streams'
  # alone: the strace tests run.
  set(FEASTDATES_CANNOT_valgrind
    "the profile runtime allocates on the heap as it writes the profile" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_plain-runtime
    "the profile runtime registers itself by a static constructor of its own" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_size-limit
    "the profile runtime writes the profile as the program ends, and past a size limit fails, with its error on standard error"
    PARENT_SCOPE)
  set(can ${FEASTDATES_CAN})
  list(REMOVE_ITEM can valgrind plain-runtime size-limit)
  set(FEASTDATES_CAN ${can} PARENT_SCOPE)
  # Everything the build compiles counts, so that src/'s inline functions
  # count where the tests call them; the report takes src/ alone.  Each
  # process's profile goes to FEASTDATES_COVERAGE_PROFILES; the names are
  # relative to the tree, a layer's include root being src/<layer>/
  # (cmake/Layers.cmake maps it so).
  add_compile_options(-fprofile-instr-generate=${FEASTDATES_COVERAGE_PROFILES}/%4m.profraw -fcoverage-mapping
    -fcoverage-compilation-dir=${PROJECT_SOURCE_DIR})
  add_link_options(-fprofile-instr-generate)
endfunction()

# The report of a test run, over every program of `programs` that holds
# src/'s code (the target coverage_report), and the profiles emptied as
# ctest starts, so that a run counts alone.
function(feastdates_coverage_report)
  if(NOT FEASTDATES_COVERAGE)
    return()
  endif()
  find_program(FEASTDATES_LLVM_PROFDATA NAMES llvm-profdata-14 llvm-profdata REQUIRED)
  find_program(FEASTDATES_LLVM_COV NAMES llvm-cov-14 llvm-cov REQUIRED)
  set(objects "")
  foreach(program IN LISTS ARGN)
    if(TARGET ${program})
      list(APPEND objects $<TARGET_FILE:${program}>)
    endif()
  endforeach()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_target(coverage_report
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/coverage/report.py ${FEASTDATES_COVERAGE_PROFILES}
      ${FEASTDATES_LLVM_PROFDATA} ${FEASTDATES_LLVM_COV} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/coverage.txt
      ${PROJECT_SOURCE_DIR}/tests/coverage/unrun-lines.txt ${objects}
    VERBATIM)
  file(WRITE ${PROJECT_BINARY_DIR}/coverage_before_tests.cmake
    "file(REMOVE_RECURSE \"${FEASTDATES_COVERAGE_PROFILES}\")\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${PROJECT_BINARY_DIR}/coverage_before_tests.cmake)
endfunction()
