# SPDX-License-Identifier: MIT
# Linux on 64-bit RISC-V (RV64GC, lp64d ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# RV64GC counts leading and trailing zeros in libgcc (__clzdi2, __ctzdi2:
# there is no Zbb).  g++ links the shared libgcc_s by default, and the
# program would load it beside the C library only for those; the static
# libgcc puts them in the program.
# Fused multiply-adds: F/D/Q/Zfh fmadd/fmsub/fnmadd/fnmsub, and the V
# extension's vf[w][n]macc, vf[w][n]msac, vf[n]madd, vf[n]msub.
feastdates_qemu_target(riscv64-linux-gnu qemu-riscv64
  FUSED_MULTIPLY_ADD [=[fn?m(add|sub)\.[sdqh]|vfw?n?m(acc|sac)\.v[vf]|vfn?m(add|sub)\.v[vf]]=] [=[fmul\.[sdqh]]=]
  HARDENING stack-protector fortify pie relro
  LINK -static-libgcc)
