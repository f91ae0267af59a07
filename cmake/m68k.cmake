# SPDX-License-Identifier: MIT
# Linux on Motorola 68k (Debian m68k, a port: 68020 or later with a 68881
# FPU); programs and tests run under qemu-user, on the cross C library that
# the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR m68k)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# The 68881/68882 and the 68040's and 68060's FPUs have no fused
# multiply-add instruction.
feastdates_qemu_target(m68k-linux-gnu qemu-m68k
  FUSED_MULTIPLY_ADD none "the 68881, the 68882 and the FPUs of the 68040 and 68060 have no fused multiply-add instruction"
  HARDENING stack-protector fortify pie relro)
