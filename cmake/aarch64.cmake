# SPDX-License-Identifier: MIT
# Linux on 64-bit ARM; programs and tests run under qemu-user, on the cross
# C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${cross_triple})
