# SPDX-License-Identifier: MIT
# Linux on IBM Z (s390x, big-endian); programs and tests run under qemu-user,
# on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
feastdates_qemu_target(s390x-linux-gnu qemu-s390x
  HARDENING stack-protector fortify pie relro)
