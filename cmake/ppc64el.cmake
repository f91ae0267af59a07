# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian POWER (ELFv2 ABI, IBM double-double long
# double); programs and tests run under qemu-user, on the cross C library
# that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/power.cmake)
feastdates_qemu_target(powerpc64le-linux-gnu qemu-ppc64le
  FUSED_MULTIPLY_ADD ${FEASTDATES_POWER_FUSED_MULTIPLY_ADD}
  HARDENING stack-protector fortify pie relro)
