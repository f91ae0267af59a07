# SPDX-License-Identifier: MIT
# Linux on 32-bit x86.  Linked statically, the programs run on an x86-64
# Linux host as they are, with no 32-bit C library installed and no emulator
# (qemu-i386 7.2 hangs when a program forks).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
