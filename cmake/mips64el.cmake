# SPDX-License-Identifier: MIT
# Linux on 64-bit little-endian MIPS (n64 ABI); programs and tests run under
# qemu-user, on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: madd/msub/nmadd/nmsub.fmt (MIPS IV, MIPS64 R2),
# maddf/msubf.fmt (R6) and MSA fmadd/fmsub; the integer madd/msub carry no
# format.  A call's delay slot runs before its target.
feastdates_qemu_target(mips64el-linux-gnuabi64 qemu-mips64el
  FUSED_MULTIPLY_ADD [=[n?m(add|sub)f?\.(s|d|ps)|fm(add|sub)\.[wd]]=] [=[mul\.[sd]]=]
  DELAY_SLOTS 1
  HARDENING stack-protector fortify pie relro)
