# SPDX-License-Identifier: MIT
# The build machine itself, a Linux system: its own compiler, no runner.
# The top level reads this when no toolchain file states another platform.
# Its facts are an x86-64 machine's (Debian's amd64, as the table of
# doc/platforms.md says).  On a build machine of another processor (a
# Debian package built on arm64, say, or cross-built with dpkg-buildpackage
# --host-arch) the program builds and runs all the same, with the measures
# every Linux toolchain takes; the facts only a processor's own profile can
# state (its fused multiply-adds, its branch hardening, where its calls
# return) are not guessed, and the tests that need them are left out with
# that reason.  A toolchain file like the cross targets' states them
# (CONTRIBUTING.md, Adding a platform).
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86.cmake)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  feastdates_platform(
    IMAGE elf
    SYSTEM posix
    CANNOT console "a Linux program has no console of Windows' kind: its terminal is tested as a pseudo-terminal (pty)"
    PROOF_STRIDE 1
    FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
    HARDENING stack-protector cf-protection fortify pie relro
    FIGURES "clang 14.0.6 for x86-64 with glibc 2.36")
else()
  set(unprofiled "this build machine's processor, ${CMAKE_SYSTEM_PROCESSOR}, has no profile of its own here")
  feastdates_platform(
    IMAGE elf
    SYSTEM posix
    PROOF_STRIDE 1
    FUSED_MULTIPLY_ADD none "${unprofiled}, which would name its fused multiply-adds"
    CANNOT return-address "${unprofiled}, which would say where its calls return"
      console "a Linux program has no console of Windows' kind: its terminal is tested as a pseudo-terminal (pty)"
    HARDENING stack-protector fortify pie relro)
endif()
