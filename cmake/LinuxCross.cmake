# SPDX-License-Identifier: MIT
# Linux on another processor, with Debian's cross compiler for a triple.
# Libraries, headers and packages come from the cross C library that the
# compiler's packages ship under /usr/<triple>, programs from the host.
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
macro(feastdates_linux_cross triple)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_C_COMPILER ${triple}-gcc)
  set(CMAKE_CXX_COMPILER ${triple}-g++)
  feastdates_cross_root(/usr/${triple})
endmacro()

# The qemu-user family: the program runs under `qemu` on that C library;
# `qemu` is the emulator's command, with any options of its own in the same
# argument ("qemu-aarch64 -cpu ...").
# qemu-user makes each of the program's requests as one of its own, so
# strace sees them as they are; valgrind cannot look inside it.  An
# emulated processor is slow: the proof takes every 997th year.  The rest of
# the arguments are the target's own facts, in feastdates_platform()'s
# words: FUSED_MULTIPLY_ADD, which each target names, and any of HARDENING,
# LINK, DELAY_SLOTS, RETURN_ADDRESS_FLAGS, C_LIBRARY_FILE, ERROR_NUMBERS;
# a CANNOT there adds to the family's.
# The cross library's loader must load the cross library's libc, of its own
# version.  Where the target's C library is installed too (libc6:arm64, say,
# which a machine set up to cross-build Debian packages has), the loader
# would find that one first, through /etc/ld.so.cache, and a fork in the
# program would never return; a search path of /lib comes before the cache,
# and qemu's -L turns it into the cross library's folder.
macro(feastdates_qemu_target triple qemu)
  feastdates_linux_cross(${triple})
  separate_arguments(qemu_command UNIX_COMMAND "${qemu}")
  feastdates_platform(
    IMAGE elf
    SYSTEM posix
    RUNNER ${qemu_command} -L /usr/${triple} -E LD_LIBRARY_PATH=/lib
    CANNOT valgrind "valgrind does not run a program behind qemu-user"
      console "a Linux program has no console of Windows' kind: its terminal is tested as a pseudo-terminal (pty)"
    PROOF_STRIDE 997
    ${ARGN})
endmacro()
