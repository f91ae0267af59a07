# SPDX-License-Identifier: MIT
# Linux on 64-bit ARM; programs and tests run under qemu-user, on the cross
# C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# The cross library's loader must load the cross library's libc, of its own
# version.  Where the arm64 C library is installed too (libc6:arm64, which a
# machine set up to cross-build Debian packages has), the loader would find
# that one first, through /etc/ld.so.cache, and a fork in the program would
# never return; a search path of /lib comes before the cache, and qemu's -L
# turns it into the cross library's folder.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${cross_triple} -E LD_LIBRARY_PATH=/lib)
