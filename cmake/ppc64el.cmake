# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian POWER (ELFv2 ABI, IBM double-double long
# double); programs and tests run under qemu-user, on the cross C library
# that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(cross_triple powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le -L /usr/${cross_triple})
