# SPDX-License-Identifier: MIT
# Linux on 32-bit little-endian MIPS (o32 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(cross_triple mipsel-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -L /usr/${cross_triple})
