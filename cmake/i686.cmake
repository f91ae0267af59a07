# SPDX-License-Identifier: MIT
# Linux on 32-bit x86.  Linked statically, the programs run on an x86-64
# Linux host as they are, with no 32-bit C library installed and no emulator
# (qemu-i386 7.2 hangs when a program forks).  A static program stays at its
# fixed address: no PIE.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86.cmake)
feastdates_linux_cross(i686-linux-gnu)
feastdates_platform(
  IMAGE elf-static
  SYSTEM posix
  CANNOT valgrind "valgrind cannot see the heap of a statically linked program"
    console "a Linux program has no console of Windows' kind: its terminal is tested as a pseudo-terminal (pty)"
  PROOF_STRIDE 1
  FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
  HARDENING stack-protector cf-protection fortify relro)
