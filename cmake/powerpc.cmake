# SPDX-License-Identifier: MIT
# Linux on 32-bit big-endian POWER (Debian powerpc, a port); programs and
# tests run under qemu-user, on the cross C library that the compiler's
# packages ship.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/power.cmake)
feastdates_qemu_target(powerpc-linux-gnu qemu-ppc
  FUSED_MULTIPLY_ADD ${FEASTDATES_POWER_FUSED_MULTIPLY_ADD}
  HARDENING stack-protector fortify pie relro)
