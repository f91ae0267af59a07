# SPDX-License-Identifier: MIT
# The Windows console on x86-64, with Debian's mingw-w64 cross compiler.
# The posix thread model, for std::mutex in GoogleTest.  Linked statically,
# so that feastdates.exe needs no DLL of the toolchain; programs and tests
# run under wine64 itself (not the wine launcher, which warns on standard
# error that the 32-bit half is missing), in a wine prefix of the build's
# own, so that running the tests touches nothing of the user's, and quiet.
# The settings travel on the runner's command line, so a program run with
# an empty environment gets them too.  Among them is the folder in which
# wine keeps the prefix's server socket: wine looks for it in TMPDIR, so
# that a program started with a TMPDIR other than the server's would start
# a second server on the same prefix.
#
# The runner starts wine64 with its addresses not randomised (setarch -R):
# Debian's wine64 has no preloader to reserve the addresses a Windows
# process needs, so a randomised heap may lie over 7FFE0000h, where the
# shared user data must go, and wine could not start the program.
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
feastdates_cross_root(/usr/x86_64-w64-mingw32)
# No stack protector: mingw-w64's libssp seeds the canary through ADVAPI32's
# CryptGenRandom, which would add a DLL to the two the program loads
# (KERNEL32 and msvcrt).  ASLR and DEP come from the PE header.  Windows
# ends a console program at Ctrl-C with STATUS_CONTROL_C_EXIT, 0xC000013A,
# of which wine gives its Unix parent the low byte, 0x3A.
set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
feastdates_platform(
  IMAGE pe
  SYSTEM windows
  RUNNER /usr/bin/setarch --addr-no-randomize /usr/lib/wine/wine64
  RUNNER_ENVIRONMENT WINEPREFIX=${wine_prefix} TMPDIR=${CMAKE_BINARY_DIR}/wine-server WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
  RUNNER_PREFIX ${wine_prefix}
  RUNNER_SERVER /usr/lib/wine/wineserver64
  CANNOT
    valgrind "valgrind does not run a program under wine"
    size-limit "wine's own files fall under the limit too, and wine dies of SIGXFSZ"
    pty "the Windows console is not a terminal of the Linux line discipline"
  PROOF_STRIDE 997
  INTERRUPTED 58
  FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
  # The numbers that wine makes of the Linux errors the tests inject:
  # ERROR_ACCESS_DENIED, ERROR_NOT_READY, ERROR_INVALID_HANDLE,
  # ERROR_INVALID_FUNCTION.
  ERROR_NUMBERS EPERM 5 EIO 21 EBADF 6 EISDIR 1
  BEFORE_TESTS ${CMAKE_CURRENT_LIST_DIR}/WineServer.cmake
  HARDENING cf-protection fortify pe-aslr pe-nx
  # The PE linker writes the time of the link into the header (TimeDateStamp,
  # and so CheckSum), unless told not to.
  LINK -Wl,--no-insert-timestamp)
