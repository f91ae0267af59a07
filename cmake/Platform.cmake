# SPDX-License-Identifier: MIT
# A platform's profile: the few facts about a target that the build and the
# tests need, stated once, by name, in the target's toolchain file (and for
# the build machine itself in native.cmake).  Hardening.cmake, the tests'
# lists and the end-to-end driver read these facts; nothing else decides by
# a preset's name or by the flags.
#
#   feastdates_platform(
#     IMAGE        elf | elf-static | pe | com | wasm   the kind of program file
#     SYSTEM       posix | windows | dos | wasi          src/base/system_<SYSTEM>.cpp
#     RUNNER       <words>          the command in front of the program (an
#                                   emulator with its sysroot or prefix);
#                                   none on the build machine's own system
#     CAN          <abilities>      what the target can do for the tests
#     CANNOT       <ability> <why>  ...  each ability it lacks, with the reason
#                                   printed for the tests left out for it
#     PROOF_STRIDE <N>              the Passover proof checks every N-th year
#     INTERRUPTED  <status>         the exit status that a Ctrl-C at the prompt
#                                   gives the program's parent: by default a
#                                   POSIX shell's 130, 128 + SIGINT
#     HARDENING    <measures>       see Hardening.cmake
#     LINK         <flags>          linker flags of the target's own
#     POST_LINK    <command>        run on the linked program, its path
#                                   appended, before anything uses it
#     BEFORE_TESTS <script>         a CMake script that ctest runs as it
#                                   starts, before any test, with the
#                                   runner in FEASTDATES_RUNNER
#     FIGURES      <toolchain>      "clang 14.0.6 for x86-64 with glibc 2.36":
#                                   the toolchain whose error locations and
#                                   line numbers the documents quote exactly)
#
# The abilities the tests ask for:
#   strace-record  strace records the program's own requests, and only those
#   strace-write   strace can fail the program's n-th write request
#   strace-read    strace can fail the program's n-th read request
#   valgrind       valgrind's memcheck can run the program and see its heap
#   pty            a Linux pseudo-terminal, with its line discipline, as input
#   any-stream     the program's standard streams are the very ones the test
#                  opens for it (a directory, a full device, a pipe whose
#                  reader has gone), not files a runner puts in their place
#   pipe           the program meets its input as it is written and writes
#                  its output as it goes, through pipes to the test
#   console        a console of Windows' kind, which the runner makes of a
#                  pseudo-terminal (wine): a line beginning with Ctrl-Z ends
#                  the input there
#   size-limit     a file size limit (RLIMIT_FSIZE) falls on the program alone
#   plain-runtime  the program loads no library beyond the system's own
#   closed-streams a standard stream closed when the program starts stays
#                  closed for it (no runtime opens one in its place)
#   gtest          GoogleTest builds and runs on the target (it needs
#                  exceptions, threads and a hosted C++ library): the unit
#                  tests and the Passover proof run there
#   hosted-files   a program of the target reads the host's folders and
#                  files by name (std::filesystem): the fuzz corpus replays
#
# A toolchain file is read in a scope of its own for every compiler check,
# so the facts are plain variables, set again each time:
#   FEASTDATES_IMAGE, FEASTDATES_SYSTEM, FEASTDATES_CAN, FEASTDATES_HARDENING,
#   FEASTDATES_PLATFORM_PROOF_STRIDE, FEASTDATES_FIGURES, FEASTDATES_POST_LINK,
#   FEASTDATES_INTERRUPTED, FEASTDATES_BEFORE_TESTS,
#   and for each missing ability FEASTDATES_CANNOT_<ability> (its reason).
include_guard(GLOBAL)

function(feastdates_platform)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "IMAGE;SYSTEM;PROOF_STRIDE;FIGURES;INTERRUPTED;BEFORE_TESTS" "RUNNER;CAN;CANNOT;HARDENING;LINK;POST_LINK")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "feastdates_platform: unknown words ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(fact IMAGE SYSTEM PROOF_STRIDE)
    if(NOT DEFINED arg_${fact})
      message(FATAL_ERROR "feastdates_platform: the profile names no ${fact}")
    endif()
  endforeach()
  if(NOT arg_IMAGE MATCHES "^(elf|elf-static|pe|com|wasm)$")
    message(FATAL_ERROR "feastdates_platform: IMAGE ${arg_IMAGE} is none of elf, elf-static, pe, com, wasm")
  endif()
  if(NOT arg_PROOF_STRIDE MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "feastdates_platform: PROOF_STRIDE must be a positive whole number, not '${arg_PROOF_STRIDE}'")
  endif()
  set(FEASTDATES_IMAGE ${arg_IMAGE} PARENT_SCOPE)
  set(FEASTDATES_SYSTEM ${arg_SYSTEM} PARENT_SCOPE)
  set(FEASTDATES_PLATFORM_PROOF_STRIDE ${arg_PROOF_STRIDE} PARENT_SCOPE)
  set(FEASTDATES_HARDENING ${arg_HARDENING} PARENT_SCOPE)
  set(FEASTDATES_FIGURES "${arg_FIGURES}" PARENT_SCOPE)
  set(FEASTDATES_CAN ${arg_CAN} PARENT_SCOPE)
  set(FEASTDATES_POST_LINK ${arg_POST_LINK} PARENT_SCOPE)
  set(FEASTDATES_BEFORE_TESTS "${arg_BEFORE_TESTS}" PARENT_SCOPE)
  if(NOT DEFINED arg_INTERRUPTED)
    set(arg_INTERRUPTED 130)
  endif()
  set(FEASTDATES_INTERRUPTED ${arg_INTERRUPTED} PARENT_SCOPE)
  # CANNOT comes in pairs: an ability, then why.
  set(cannot ${arg_CANNOT})
  while(cannot)
    list(POP_FRONT cannot ability reason)
    if(NOT reason)
      message(FATAL_ERROR "feastdates_platform: CANNOT ${ability} gives no reason")
    endif()
    if(ability IN_LIST arg_CAN)
      message(FATAL_ERROR "feastdates_platform: ${ability} is both in CAN and in CANNOT")
    endif()
    set(FEASTDATES_CANNOT_${ability} "${reason}" PARENT_SCOPE)
  endwhile()
  # The program alone, for a static image: nothing of the toolchain's to
  # install beside it.
  set(link ${arg_LINK})
  if(arg_IMAGE MATCHES "^(elf-static|pe)$")
    list(PREPEND link -static)
  endif()
  list(JOIN link " " link)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${link}" PARENT_SCOPE)
  # Every program the build runs for the target (the tests, GoogleTest's
  # listing of them) runs behind the runner.
  if(arg_RUNNER)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${arg_RUNNER} PARENT_SCOPE)
  endif()
endfunction()

# The libraries, headers and packages of a cross build from the target's own
# root only; programs from the build machine.
macro(feastdates_cross_root root)
  set(CMAKE_FIND_ROOT_PATH ${root})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endmacro()

# Sanitizers, as the build states them (FEASTDATES_SANITIZERS), take
# abilities from any target: their runtime is a library of its own, with an
# allocator and requests of its own, and replaces the C library's checked
# functions.  Called by the top level once the cache is read.
function(feastdates_platform_sanitized)
  if(NOT FEASTDATES_SANITIZERS)
    return()
  endif()
  set(requests "the sanitizer runtime makes write requests of its own, and cannot end under strace")
  set(FEASTDATES_CANNOT_strace-record "${requests}" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_strace-write "${requests}" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_strace-read "${requests}" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_valgrind "the sanitizer runtime brings its own allocator" PARENT_SCOPE)
  set(FEASTDATES_CANNOT_plain-runtime "the sanitizer runtime is a library of its own" PARENT_SCOPE)
  set(can ${FEASTDATES_CAN})
  list(REMOVE_ITEM can strace-record strace-write strace-read valgrind plain-runtime)
  set(FEASTDATES_CAN ${can} PARENT_SCOPE)
  set(hardening ${FEASTDATES_HARDENING})
  list(REMOVE_ITEM hardening fortify)
  set(FEASTDATES_HARDENING ${hardening} PARENT_SCOPE)
endfunction()

# The reason this build cannot do `ability`, in `out`; empty if it can.
function(feastdates_why_not out ability)
  if(ability IN_LIST FEASTDATES_CAN)
    set(${out} "" PARENT_SCOPE)
  elseif(DEFINED FEASTDATES_CANNOT_${ability})
    set(${out} "${FEASTDATES_CANNOT_${ability}}" PARENT_SCOPE)
  else()
    set(${out} "the platform's profile does not say that it can do ${ability}" PARENT_SCOPE)
  endif()
endfunction()
