# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian MIPS (n64 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(cross_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64el -L /usr/${cross_triple})
