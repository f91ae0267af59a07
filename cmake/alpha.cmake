# SPDX-License-Identifier: MIT
# Linux on Alpha (Debian alpha, a port: EV4 and later); programs and tests
# run under qemu-user, on the cross C library that the compiler's packages
# ship.
set(CMAKE_SYSTEM_PROCESSOR alpha)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# glibc's soname is libc.so.6.1 on Alpha.  GCC has no stack protector for
# Alpha (dpkg leaves it out there).  Before EV67's count extension the
# processor counts leading and trailing zeros in libgcc (__clzdi2,
# __ctzdi2), which g++ links as the shared libgcc_s by default; the static
# libgcc puts them in the program.
feastdates_qemu_target(alpha-linux-gnu qemu-alpha
  FUSED_MULTIPLY_ADD none "Alpha has no fused multiply-add instruction"
  C_LIBRARY_FILE libc.so.6.1
  HARDENING fortify pie relro
  LINK -static-libgcc)
