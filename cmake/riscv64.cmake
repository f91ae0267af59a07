# SPDX-License-Identifier: MIT
# Linux on 64-bit RISC-V (RV64GC, lp64d ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(cross_triple riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -L /usr/${cross_triple})
