# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian POWER (ELFv2 ABI, IBM double-double long
# double); programs and tests run under qemu-user, on the cross C library
# that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: fmadd/fmsub/fnmadd/fnmsub[s][.], VSX
# xs/xv[n]madd/msub[am]dp/sp and the quad-precision xs[n]madd/msubqp[o], VMX
# vmaddfp/vnmsubfp.
feastdates_qemu_target(powerpc64le-linux-gnu qemu-ppc64le
  FUSED_MULTIPLY_ADD [=[fn?m(add|sub)s?\.?|x[sv]n?m(add|sub)[am](dp|sp)|xsn?m(add|sub)qpo?|vmaddfp|vnmsubfp]=]
    [=[fmuls?\.?|x[sv]mul[ds]p]=]
  HARDENING stack-protector fortify pie relro)
