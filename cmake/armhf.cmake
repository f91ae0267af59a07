# SPDX-License-Identifier: MIT
# Linux on 32-bit ARM, hard-float ABI (Debian armhf: ARMv7-A with VFPv3-D16);
# programs and tests run under qemu-user, on the cross C library that the
# compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: VFPv4's and NEON's vfma/vfms/vfnma/vfnms.  VFP's
# vmla/vmls/vnmla/vnmls are chained, not fused: they round the product, then
# the sum, as the rule does, and g++ uses them with contraction off.
# Debian's armhf compiles to Thumb-2, and a return address into Thumb code
# has the Thumb state bit set (ARM Architecture Reference Manual, "BL, BLX").
feastdates_qemu_target(arm-linux-gnueabihf qemu-arm
  RETURN_ADDRESS_FLAGS 1
  FUSED_MULTIPLY_ADD [=[vfn?m[as](\.f(16|32|64))?]=] [=[v(n?mul|n?ml[as])(\.f(32|64))?]=]
  HARDENING stack-protector fortify pie relro)
