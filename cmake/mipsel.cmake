# SPDX-License-Identifier: MIT
# Linux on 32-bit little-endian MIPS (o32 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
feastdates_qemu_target(mipsel-linux-gnu qemu-mipsel
  DELAY_SLOTS 1
  HARDENING stack-protector fortify pie relro)
