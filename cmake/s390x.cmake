# SPDX-License-Identifier: MIT
# Linux on IBM Z (s390x, big-endian); programs and tests run under qemu-user,
# on the cross C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: BFP madbr/madb/maebr/maeb/msdbr/..., HFP
# mad/madr/mae/maer/msd/... and may/mayh/mayl[r], and the vector
# vfma/vfms/vfnma/vfnms with their db/sb/xb forms.
feastdates_qemu_target(s390x-linux-gnu qemu-s390x
  FUSED_MULTIPLY_ADD [=[m[as][de]b?r?|may[hl]?r?|[vw]fn?m[as](db|sb|xb)|vfn?m[as]]=] [=[m(d|ee|x)br?|[vw]fm(db|sb|xb)|vfm]=]
  HARDENING stack-protector fortify pie relro)
