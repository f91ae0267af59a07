# SPDX-License-Identifier: MIT
# Linux on 32-bit little-endian MIPS (o32 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: madd/msub/nmadd/nmsub.fmt (MIPS IV, MIPS32/64 R2),
# maddf/msubf.fmt (R6) and MSA fmadd/fmsub; the integer madd/msub carry no
# format.  A call's delay slot runs before its target.
feastdates_qemu_target(mipsel-linux-gnu qemu-mipsel
  FUSED_MULTIPLY_ADD [=[n?m(add|sub)f?\.(s|d|ps)|fm(add|sub)\.[wd]]=] [=[mul\.[sd]]=]
  DELAY_SLOTS 1
  HARDENING stack-protector fortify pie relro)
