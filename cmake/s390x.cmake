# SPDX-License-Identifier: MIT
# Linux on IBM Z (s390x, big-endian); programs and tests run under qemu-user,
# on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/${cross_triple})
