# SPDX-License-Identifier: MIT
# Linux on PA-RISC (Debian hppa, a port: PA-RISC 1.1, 32-bit); programs and
# tests run under qemu-user, on the cross C library that the compiler's
# packages ship.
set(CMAKE_SYSTEM_PROCESSOR hppa)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: PA-RISC 2.0's fmpyfadd and fmpynfadd.  PA-RISC 1.1's
# fmpyadd and fmpysub are two operations on separate operands, each rounded
# on its own, not fused.  A call's delay slot runs before its target.  GCC
# has no stack protector for PA-RISC, whose stack grows upwards, and
# refuses -fstack-protector-strong.  The 32-bit runtime counts leading zeros
# in libgcc (__clzsi2), which g++ links as the shared libgcc_s.so.4 by
# default; the static libgcc puts it in the program, so that it loads the C
# library alone.
feastdates_qemu_target(hppa-linux-gnu qemu-hppa
  FUSED_MULTIPLY_ADD [=[fmpyn?fadd(,(sgl|dbl|quad))?]=] [=[fmpy(,(sgl|dbl|quad))?]=]
  DELAY_SLOTS 1
  HARDENING fortify pie relro
  LINK -static-libgcc)
