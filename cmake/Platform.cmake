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
#     CANNOT       <ability> <why>  ...  each ability below that the target
#                                   lacks, with the reason given for the
#                                   tests left out for it; it has every other
#     PROOF_STRIDE <N>              the Passover proof checks every N-th year
#     INTERRUPTED  <status>         the exit status that a Ctrl-C at the prompt
#                                   gives the program's parent: by default a
#                                   POSIX shell's 130, 128 + SIGINT
#     DELAY_SLOTS  <N>              how many instructions after a call run
#                                   before its target does (PA-RISC's and
#                                   MIPS's one): a return address lies past
#                                   them; 0 if not given
#     RETURN_ADDRESS_FLAGS <mask>   the low bits of a return address that say
#                                   something other than where it points, and
#                                   that __builtin_extract_return_addr keeps:
#                                   1 on Thumb-2 (ARM's Thumb state bit); 0
#                                   if not given
#     HARDENING    <measures>       see Hardening.cmake: each measure that the
#                                   target's C library and loader support
#                                   (Debian's hardening=+all for the
#                                   architecture); one the compiler refuses
#                                   stops the configure
#     LINK         <flags>          linker flags of the target's own, on every
#                                   program the build links; the linker must
#                                   take them all
#     FUSED_MULTIPLY_ADD <fused> <multiply> [<soft-multiply>] | none <why>
#                                   the mnemonics of the processor's fused
#                                   multiply-add family and of its plain
#                                   multiplications, as its objdump writes
#                                   them, and the call of the soft-float
#                                   multiplication where it may have no FPU
#                                   (regular expressions, in CMake's bracket
#                                   quotes); or none, with the reason that
#                                   there is nothing to look for
#     DISASSEMBLE  <options>        what the target's objdump needs to read
#                                   the program's code (llvm-objdump the
#                                   triple of DOS's 16-bit code)
#     NO_CODE_ADDRESSES             the program's code is not in the memory it
#                                   addresses (WebAssembly): no return address
#                                   to take, and the build writes each check's
#                                   place into its call (system.h)
#     MAKES        <artifacts>      what the build makes besides the program:
#                                   npm-package (npm/), web-page (web/)
#     FLAT_IMAGE   <name>           the loaded bytes of the linked program,
#                                   taken out of it as this file (the .COM);
#                                   the linked ELF keeps the debug information
#     C_LIBRARY_FILE <file name>    the C library a dynamic program loads, as
#                                   the program names it (its soname), where
#                                   it is not glibc's libc.so.6 (Alpha's
#                                   libc.so.6.1)
#     ERROR_NUMBERS <name> <number> ...  the C library's numbers for EPERM,
#                                   EIO, EBADF and EISDIR, where they are not
#                                   Linux's (asm-generic/errno-base.h: 1, 5,
#                                   9, 21)
#     RUNNER_ENVIRONMENT <NAME=value> ...  settings the runner gets on its
#                                   command line (through env), so that a
#                                   program run with an empty environment gets
#                                   them too
#     RUNNER_PREFIX <folder>        the folder the runner keeps its state in
#                                   (wine's prefix), for BEFORE_TESTS
#     RUNNER_SERVER <program>       the server the runner's processes share
#                                   (wineserver), for BEFORE_TESTS
#     POST_LINK    <command>        run on the linked program, its path
#                                   appended, before anything uses it
#     BEFORE_TESTS <script>         a CMake script that ctest runs as it
#                                   starts, before any test, with the
#                                   runner in FEASTDATES_RUNNER and the
#                                   RUNNER_ facts below as FEASTDATES_RUNNER_*
#     FIGURES      <toolchain>      "clang 14.0.6 for x86-64 with glibc 2.36":
#                                   the toolchain whose error locations and
#                                   line numbers the documents quote exactly)
#
# The abilities the tests ask for, all of which a platform has unless its
# profile says CANNOT:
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
#   return-address a report's location is the return address of a check's
#                  call of Stop, and the target's objdump lists that call as
#                  a direct call of Stop, the location right after it
#
# A toolchain file is read in a scope of its own for every compiler check,
# so the facts are plain variables, set again each time:
#   FEASTDATES_IMAGE, FEASTDATES_SYSTEM, FEASTDATES_CAN (the abilities it has),
#   FEASTDATES_HARDENING,
#   FEASTDATES_PLATFORM_PROOF_STRIDE, FEASTDATES_FIGURES, FEASTDATES_POST_LINK,
#   FEASTDATES_INTERRUPTED, FEASTDATES_BEFORE_TESTS, FEASTDATES_DELAY_SLOTS,
#   FEASTDATES_RETURN_ADDRESS_FLAGS, FEASTDATES_LINK, FEASTDATES_FUSED (none, or the fused mnemonics),
#   FEASTDATES_MULTIPLY, FEASTDATES_SOFT_MULTIPLY, FEASTDATES_CODE_HAS_ADDRESSES,
#   FEASTDATES_MAKES, FEASTDATES_FLAT_IMAGE, FEASTDATES_DISASSEMBLE, FEASTDATES_ERROR_NUMBERS,
#   FEASTDATES_RUNNER_ENVIRONMENT, FEASTDATES_RUNNER_PREFIX, FEASTDATES_RUNNER_SERVER, FEASTDATES_C_LIBRARY_FILE,
#   and for each missing ability FEASTDATES_CANNOT_<ability> (its reason).
set(FEASTDATES_ABILITIES strace-record strace-write strace-read valgrind pty any-stream pipe console size-limit
  plain-runtime closed-streams gtest hosted-files return-address)
include_guard(GLOBAL)

function(feastdates_platform)
  cmake_parse_arguments(PARSE_ARGV 0 arg "NO_CODE_ADDRESSES"
    "IMAGE;SYSTEM;PROOF_STRIDE;FIGURES;INTERRUPTED;BEFORE_TESTS;DELAY_SLOTS;FLAT_IMAGE;RUNNER_PREFIX;RUNNER_SERVER;RETURN_ADDRESS_FLAGS;C_LIBRARY_FILE"
    "RUNNER;RUNNER_ENVIRONMENT;CANNOT;HARDENING;LINK;POST_LINK;FUSED_MULTIPLY_ADD;MAKES;ERROR_NUMBERS;DISASSEMBLE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "feastdates_platform: unknown words ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(fact IMAGE SYSTEM PROOF_STRIDE FUSED_MULTIPLY_ADD)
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
  set(FEASTDATES_POST_LINK ${arg_POST_LINK} PARENT_SCOPE)
  set(FEASTDATES_BEFORE_TESTS "${arg_BEFORE_TESTS}" PARENT_SCOPE)
  if(NOT DEFINED arg_INTERRUPTED)
    set(arg_INTERRUPTED 130)
  endif()
  set(FEASTDATES_INTERRUPTED ${arg_INTERRUPTED} PARENT_SCOPE)
  if(NOT DEFINED arg_DELAY_SLOTS)
    set(arg_DELAY_SLOTS 0)
  endif()
  if(NOT arg_DELAY_SLOTS MATCHES "^[0-9]$")
    message(FATAL_ERROR "feastdates_platform: DELAY_SLOTS must be a small whole number, not '${arg_DELAY_SLOTS}'")
  endif()
  set(FEASTDATES_DELAY_SLOTS ${arg_DELAY_SLOTS} PARENT_SCOPE)
  if(NOT DEFINED arg_RETURN_ADDRESS_FLAGS)
    set(arg_RETURN_ADDRESS_FLAGS 0)
  endif()
  if(NOT arg_RETURN_ADDRESS_FLAGS MATCHES "^[0-7]$")
    message(FATAL_ERROR "feastdates_platform: RETURN_ADDRESS_FLAGS is a mask of the low bits, 0 to 7")
  endif()
  set(FEASTDATES_RETURN_ADDRESS_FLAGS ${arg_RETURN_ADDRESS_FLAGS} PARENT_SCOPE)
  # The instructions the Passover code must not hold, or none and why.
  list(LENGTH arg_FUSED_MULTIPLY_ADD words)
  list(GET arg_FUSED_MULTIPLY_ADD 0 fused)
  if(fused STREQUAL "none" AND words EQUAL 2)
    list(GET arg_FUSED_MULTIPLY_ADD 1 why)
    set(FEASTDATES_FUSED none PARENT_SCOPE)
    set(FEASTDATES_NO_FUSED_WHY "${why}" PARENT_SCOPE)
  elseif(NOT fused STREQUAL "none" AND words GREATER_EQUAL 2 AND words LESS_EQUAL 3)
    list(GET arg_FUSED_MULTIPLY_ADD 1 multiply)
    set(soft_multiply "")
    if(words EQUAL 3)
      list(GET arg_FUSED_MULTIPLY_ADD 2 soft_multiply)
    endif()
    set(FEASTDATES_FUSED "${fused}" PARENT_SCOPE)
    set(FEASTDATES_MULTIPLY "${multiply}" PARENT_SCOPE)
    set(FEASTDATES_SOFT_MULTIPLY "${soft_multiply}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "feastdates_platform: FUSED_MULTIPLY_ADD is <fused> <multiply> [<soft-multiply>] or none <why>")
  endif()
  if(arg_NO_CODE_ADDRESSES)
    set(FEASTDATES_CODE_HAS_ADDRESSES false PARENT_SCOPE)
  else()
    set(FEASTDATES_CODE_HAS_ADDRESSES true PARENT_SCOPE)
  endif()
  foreach(artifact IN LISTS arg_MAKES)
    if(NOT artifact MATCHES "^(npm-package|web-page)$")
      message(FATAL_ERROR "feastdates_platform: MAKES ${artifact}, which is none of npm-package, web-page")
    endif()
  endforeach()
  set(FEASTDATES_MAKES ${arg_MAKES} PARENT_SCOPE)
  set(FEASTDATES_FLAT_IMAGE "${arg_FLAT_IMAGE}" PARENT_SCOPE)
  set(FEASTDATES_DISASSEMBLE ${arg_DISASSEMBLE} PARENT_SCOPE)
  # glibc's soname on Linux, unless the profile gives its own.
  if(NOT DEFINED arg_C_LIBRARY_FILE)
    set(arg_C_LIBRARY_FILE libc.so.6)
  endif()
  set(FEASTDATES_C_LIBRARY_FILE ${arg_C_LIBRARY_FILE} PARENT_SCOPE)
  # The C library's error numbers: Linux's unless the profile gives its own.
  set(numbers EPERM 1 EIO 5 EBADF 9 EISDIR 21)
  set(given ${arg_ERROR_NUMBERS})
  while(given)
    list(POP_FRONT given name number)
    list(FIND numbers ${name} at)
    if(at EQUAL -1 OR NOT number MATCHES "^[0-9]+$")
      message(FATAL_ERROR "feastdates_platform: ERROR_NUMBERS ${name} ${number}: a number for one of EPERM, EIO, EBADF, EISDIR")
    endif()
    math(EXPR at "${at} + 1")
    list(REMOVE_AT numbers ${at})
    list(INSERT numbers ${at} ${number})
  endwhile()
  set(FEASTDATES_ERROR_NUMBERS ${numbers} PARENT_SCOPE)
  set(FEASTDATES_RUNNER_ENVIRONMENT ${arg_RUNNER_ENVIRONMENT} PARENT_SCOPE)
  set(FEASTDATES_RUNNER_PREFIX "${arg_RUNNER_PREFIX}" PARENT_SCOPE)
  set(FEASTDATES_RUNNER_SERVER "${arg_RUNNER_SERVER}" PARENT_SCOPE)
  # CANNOT comes in pairs: an ability, then why.  A word that names no
  # ability would leave out nothing, and keep the tests it meant to leave out.
  set(cannot ${arg_CANNOT})
  set(can ${FEASTDATES_ABILITIES})
  while(cannot)
    list(POP_FRONT cannot ability reason)
    if(NOT ability IN_LIST FEASTDATES_ABILITIES)
      message(FATAL_ERROR "feastdates_platform: CANNOT ${ability}: no such ability (${FEASTDATES_ABILITIES})")
    endif()
    if(NOT reason)
      message(FATAL_ERROR "feastdates_platform: CANNOT ${ability} gives no reason")
    endif()
    if(NOT ability IN_LIST can)
      message(FATAL_ERROR "feastdates_platform: CANNOT ${ability} is said twice")
    endif()
    list(REMOVE_ITEM can ${ability})
    set(FEASTDATES_CANNOT_${ability} "${reason}" PARENT_SCOPE)
  endwhile()
  set(FEASTDATES_CAN ${can} PARENT_SCOPE)
  # The program alone, for a static image: nothing of the toolchain's to
  # install beside it.  The top level gives every program these flags
  # (feastdates_platform_link), so that a changed LINK reaches the next
  # build as the configure reads it: a linker flags variable's _INIT value is
  # read once, into the cache, and stays there.
  set(link ${arg_LINK})
  if(arg_IMAGE MATCHES "^(elf-static|pe)$")
    list(PREPEND link -static)
  endif()
  set(FEASTDATES_LINK ${link} PARENT_SCOPE)
  # Every program the build runs for the target (the tests, GoogleTest's
  # listing of them) runs behind the runner.
  if(arg_RUNNER_ENVIRONMENT)
    list(PREPEND arg_RUNNER env ${arg_RUNNER_ENVIRONMENT})
  endif()
  if(arg_RUNNER)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${arg_RUNNER} PARENT_SCOPE)
  endif()
endfunction()

# The profile's LINK on every program of the build, once the linker has shown
# that it takes them: a flag it refused would otherwise fail every link, or,
# where only a check of the linker's tried it, be missing in silence.
function(feastdates_platform_link)
  if(NOT FEASTDATES_LINK)
    return()
  endif()
  # A build folder configured when LINK went into the linker flags' cache
  # variable still holds it there, and would give every flag twice (the DOS
  # linker script twice overlaps itself).
  separate_arguments(cached UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  foreach(flag IN LISTS FEASTDATES_LINK)
    if(flag IN_LIST cached)
      message(FATAL_ERROR "CMAKE_EXE_LINKER_FLAGS (${CMAKE_EXE_LINKER_FLAGS}) holds the profile's ${flag} from an "
        "earlier configure, and the link would get it twice: configure this folder once with --fresh")
    endif()
  endforeach()
  include(CheckLinkerFlag)
  # A program is linked to see, whatever the compiler checks link (the DOS
  # profile's make libraries: nothing links before the flat image's script).
  set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
  string(MAKE_C_IDENTIFIER "FEASTDATES_LD_TAKES_${FEASTDATES_LINK}" taken)
  unset(${taken} CACHE)  # asked on every configure: a refusal is not kept
  check_linker_flag(CXX "${FEASTDATES_LINK}" ${taken})
  if(NOT ${taken})
    message(FATAL_ERROR "The profile's LINK (${FEASTDATES_LINK}) is refused by the linker: see CMakeFiles/CMakeError.log")
  endif()
  add_link_options(${FEASTDATES_LINK})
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
  elseif(ability IN_LIST FEASTDATES_ABILITIES)
    set(${out} "${FEASTDATES_CANNOT_${ability}}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "a test needs ${ability}, which is no ability of cmake/Platform.cmake")
  endif()
endfunction()
