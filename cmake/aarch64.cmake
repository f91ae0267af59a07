# SPDX-License-Identifier: MIT
# Linux on 64-bit ARM; programs and tests run under qemu-user, on the cross
# C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
feastdates_qemu_target(aarch64-linux-gnu qemu-aarch64
  HARDENING stack-protector branch-protection fortify pie relro)
