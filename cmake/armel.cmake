# SPDX-License-Identifier: MIT
# Linux on 32-bit ARM, soft-float ABI (Debian armel: ARMv5TE, no FPU, so
# binary64 is done in software); programs and tests run under qemu-user, on
# the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR armv5te)
set(cross_triple arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${cross_triple})
# Without an FPU every real operation is a call into libgcc.  g++ links the
# shared libgcc_s by default, and the program would load it beside the C
# library only for those; the static libgcc puts them in the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static-libgcc)
