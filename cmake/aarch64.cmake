# SPDX-License-Identifier: MIT
# Linux on 64-bit ARM; programs and tests run under qemu-user, on the cross
# C library that the compiler's packages ship.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# Fused multiply-adds: scalar fmadd/fmsub/fnmadd/fnmsub; Advanced SIMD and
# SVE fmla/fmls, fmad/fmsb, fnmla/fnmls/fnmad/fnmsb, and the widening
# fmlal/fmlsl.
# Pointer authentication signed with QEMU's own function, which the
# architecture allows (it is implementation defined): the program's branch
# protection runs and is checked as on hardware, and the long-line tests take
# a tenth of the time they take with the QARMA5 cipher of `-cpu max`.
feastdates_qemu_target(aarch64-linux-gnu "qemu-aarch64 -cpu max,pauth-impdef=on"
  FUSED_MULTIPLY_ADD [=[fn?m(add|sub)|fn?ml[as][l2]*|fn?mad|fn?msb|bfml[as]l[bt]]=] [=[fmul]=]
  HARDENING stack-protector branch-protection fortify pie relro)
