# SPDX-License-Identifier: MIT
# Linux on 64-bit SPARC (Debian sparc64, a port: UltraSPARC and later, V9);
# programs and tests run under qemu-user, on the cross C library that the
# compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: the FMAF extension's f[n]madd/f[n]msub[sd]
# (SPARC64 VI, SPARC T4 and later); Fujitsu's fumadd/fnumadd[sd] round
# each step.  A call's delay slot runs before its target.  V9 counts
# leading and trailing zeros in libgcc (__clzdi2, __ctzdi2: lzd is VIS 3's),
# which g++ links as the shared libgcc_s by default; the static libgcc puts
# them in the program.
feastdates_qemu_target(sparc64-linux-gnu qemu-sparc64
  FUSED_MULTIPLY_ADD [=[fn?m(add|sub)[sd]]=] [=[fn?(s|d)?mul[sdq]]=]
  DELAY_SLOTS 1
  HARDENING stack-protector fortify pie relro
  LINK -static-libgcc)
