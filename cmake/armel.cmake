# SPDX-License-Identifier: MIT
# Linux on 32-bit ARM, soft-float ABI (Debian armel: ARMv5TE, no FPU, so
# binary64 is done in software); programs and tests run under qemu-user, on
# the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR armv5te)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Without an FPU every real operation is a call into libgcc.  g++ links the
# shared libgcc_s by default, and the program would load it beside the C
# library only for those; the static libgcc puts them in the program.
# Fused multiply-adds: VFPv4's and NEON's vfma/vfms/vfnma/vfnms.  VFP's
# vmla/vmls/vnmla/vnmls are chained, not fused: they round the product, then
# the sum, as the rule does.  Without an FPU the multiplication is a call of
# libgcc's __aeabi_dmul.
feastdates_qemu_target(arm-linux-gnueabi qemu-arm
  FUSED_MULTIPLY_ADD [=[vfn?m[as](\.f(16|32|64))?]=] [=[v(n?mul|n?ml[as])(\.f(32|64))?]=]
    [=[<__(aeabi_dmul|muldf3)(@plt)?>]=]
  HARDENING stack-protector fortify pie relro
  LINK -static-libgcc)
