# SPDX-License-Identifier: MIT
# Linux on 32-bit ARM, hard-float ABI (Debian armhf: ARMv7-A with VFPv3-D16);
# programs and tests run under qemu-user, on the cross C library that the
# compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
feastdates_qemu_target(arm-linux-gnueabihf qemu-arm
  HARDENING stack-protector fortify pie relro)
