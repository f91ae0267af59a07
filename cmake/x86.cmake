# SPDX-License-Identifier: MIT
# What every x86 profile (native, i686, windows, dos) states alike of the
# processor family, for its FUSED_MULTIPLY_ADD: FMA3's and FMA4's fused
# multiply-adds (vfmadd132sd, vfmaddsd, ..., AVX-512's alike; the x87 has
# none), and the SSE, AVX and x87 multiplications, as GNU objdump and
# llvm-objdump spell them.
set(FEASTDATES_X86_FUSED_MULTIPLY_ADD
  [=[v?fn?m(add|sub)[0-9a-z]*|vfm(addsub|subadd)[0-9a-z]*]=]
  [=[v?mul[sp][sd]|fi?mul[pls]?]=])
