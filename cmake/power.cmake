# SPDX-License-Identifier: MIT
# What every POWER profile (ppc64el, powerpc) states alike of the processor
# family, for its FUSED_MULTIPLY_ADD: the FPU's fmadd/fmsub/fnmadd/fnmsub[s][.],
# VSX's xs/xv[n]madd/msub[am]dp/sp and quad-precision xs[n]madd/msubqp[o],
# VMX's vmaddfp/vnmsubfp (a 32-bit POWER may have VSX and VMX too), and the
# plain multiplications, as GNU objdump spells them.
set(FEASTDATES_POWER_FUSED_MULTIPLY_ADD
  [=[fn?m(add|sub)s?\.?|x[sv]n?m(add|sub)[am](dp|sp)|xsn?m(add|sub)qpo?|vmaddfp|vnmsubfp]=]
  [=[fmuls?\.?|x[sv]mul[ds]p]=])
