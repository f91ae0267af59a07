# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian MIPS (n64 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
feastdates_qemu_target(mips64el-linux-gnuabi64 qemu-mips64el
  DELAY_SLOTS 1
  HARDENING stack-protector fortify pie relro)
