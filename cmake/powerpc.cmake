# SPDX-License-Identifier: MIT
# Linux on 32-bit big-endian POWER (Debian powerpc, a port); programs and
# tests run under qemu-user, on the cross C library that the compiler's
# packages ship.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: fmadd/fmsub/fnmadd/fnmsub[s][.], and those of VSX and
# VMX, which a 32-bit POWER may have too (xs/xv[n]madd/msub[am]dp/sp,
# vmaddfp/vnmsubfp).
feastdates_qemu_target(powerpc-linux-gnu qemu-ppc
  FUSED_MULTIPLY_ADD [=[fn?m(add|sub)s?\.?|x[sv]n?m(add|sub)[am](dp|sp)|xsn?m(add|sub)qpo?|vmaddfp|vnmsubfp]=]
    [=[fmuls?\.?|x[sv]mul[ds]p]=]
  HARDENING stack-protector fortify pie relro)
