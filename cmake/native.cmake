# SPDX-License-Identifier: MIT
# The build machine itself, a Linux system: its own compiler, no runner.
# The top level reads this when no toolchain file states another platform.
# Its facts are an x86-64 machine's (Debian's amd64, as CONTRIBUTING's table
# says): a build machine of another processor needs a profile of its own, a
# toolchain file like the cross targets', that states its facts (its fused
# multiply-adds, its branch hardening).
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86.cmake)
if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  message(FATAL_ERROR "cmake/native.cmake is the profile of an x86-64 build machine, and this one is "
    "${CMAKE_SYSTEM_PROCESSOR}: give its facts in a profile of its own (CONTRIBUTING.md, Adding a platform), "
    "with -DCMAKE_TOOLCHAIN_FILE")
endif()
feastdates_platform(
  IMAGE elf
  SYSTEM posix
  PROOF_STRIDE 1
  FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
  HARDENING stack-protector cf-protection fortify pie relro
  FIGURES "clang 14.0.6 for x86-64 with glibc 2.36")
