#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Passover's real steps are each rounded on their own (feastdates_exact_real
# builds with -ffp-contract=off): a fused multiply-add rounds
# t - 0.00317779 * A1 once, and the proof holds for the rule rounded twice.
# This disassembles the built program's Passover code with the target's
# objdump and fails on any fused multiply-add instruction of the program's
# architecture, read from the file itself.  So that a disassembly that does
# not show the arithmetic cannot pass, the code must show its multiplications,
# as instructions or, without an FPU, as calls into the soft-float library.
# OBJDUMP is GNU objdump for the target or llvm-objdump.
# Usage: no_fused_multiply_add_test.sh OBJDUMP PROGRAM
set -euo pipefail
objdump=$1
program=$2

architecture=$("$objdump" -f "$program" | sed -n 's/^architecture: \([^,]*\).*/\1/p')
# Per architecture, as objdump spells them: the fused multiply-add family
# (scalar and vector), the plain multiplications, and where a build may have
# no FPU the soft-float routine that multiplies.
case "$architecture" in
  i386:x86-64 | i386 | x86_64)  # GNU objdump's names, then llvm-objdump's
    # FMA3 and FMA4 (vfmadd132sd, vfmaddsd, ..., AVX-512 alike); x87 has none.
    fused='v?fn?m(add|sub)[0-9a-z]*|vfm(addsub|subadd)[0-9a-z]*'
    multiply='v?mul[sp][sd]|fi?mul[pls]?' ;;
  aarch64)
    # Scalar fmadd/fmsub/fnmadd/fnmsub; Advanced SIMD and SVE fmla/fmls,
    # fmad/fmsb, fnmla/fnmls/fnmad/fnmsb, and the widening fmlal/fmlsl.
    fused='fn?m(add|sub)|fn?ml[as][l2]*|fn?mad|fn?msb|bfml[as]l[bt]'
    multiply='fmul' ;;
  arm | armv*)
    # VFPv4 and NEON: vfma/vfms/vfnma/vfnms.  VFP's vmla/vmls/vnmla/vnmls
    # are chained, not fused: they round the product, then the sum, as the
    # rule does, and g++ uses them on armhf with contraction off.
    fused='vfn?m[as](\.f(16|32|64))?'
    multiply='v(n?mul|n?ml[as])(\.f(32|64))?'
    soft_multiply='<__(aeabi_dmul|muldf3)(@plt)?>' ;;
  mips:*)
    # madd/msub/nmadd/nmsub.fmt (MIPS IV, MIPS32/64 R2), maddf/msubf.fmt
    # (R6) and MSA fmadd/fmsub; the integer madd/msub carry no format.
    fused='n?m(add|sub)f?\.(s|d|ps)|fm(add|sub)\.[wd]'
    multiply='mul\.[sd]' ;;
  powerpc:*)
    # fmadd/fmsub/fnmadd/fnmsub[s][.], VSX xs/xv[n]madd/msub[am]dp/sp and
    # the quad-precision xs[n]madd/msubqp[o], VMX vmaddfp/vnmsubfp.
    fused='fn?m(add|sub)s?\.?|x[sv]n?m(add|sub)[am](dp|sp)|xsn?m(add|sub)qpo?|vmaddfp|vnmsubfp'
    multiply='fmuls?\.?|x[sv]mul[ds]p' ;;
  riscv:*)
    # F/D/Q/Zfh fmadd/fmsub/fnmadd/fnmsub, and the V extension's vf[w][n]macc,
    # vf[w][n]msac, vf[n]madd, vf[n]msub.
    fused='fn?m(add|sub)\.[sdqh]|vfw?n?m(acc|sac)\.v[vf]|vfn?m(add|sub)\.v[vf]'
    multiply='fmul\.[sdqh]' ;;
  s390:*)
    # BFP madbr/madb/maebr/maeb/msdbr/..., HFP mad/madr/mae/maer/msd/...
    # and may/mayh/mayl[r], and the vector vfma/vfms/vfnma/vfnms with their
    # db/sb/xb forms.
    fused='m[as][de]b?r?|may[hl]?r?|[vw]fn?m[as](db|sb|xb)|vfn?m[as]'
    multiply='m(d|ee|x)br?|[vw]fm(db|sb|xb)|vfm' ;;
  *)
    echo "no list of fused multiply-add instructions for architecture '$architecture'" >&2
    exit 1 ;;
esac

# The functions of Passover's rule: Passover(), into which the formula is
# inlined, and the formula itself should it ever not be.
# Each line of the listing becomes "function<TAB>mnemonic<TAB>instruction".
listing=$("$objdump" -d -C --no-show-raw-insn "$program" | awk '
  /^[0-9a-f]+ <.*>:$/ {
    name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
    inside = name ~ /feastdates::(Passover|PassoverFormula<[^>]*>)\(int/
    next
  }
  inside && /^ *[0-9a-f]+:[ \t]+[a-z]/ {
    text = $0; sub(/^ *[0-9a-f]+:[ \t]+/, "", text); gsub(/\t/, " ", text)
    mnemonic = text; sub(/[ \t].*/, "", mnemonic)
    printf "%s\t%s\t%s\n", name, mnemonic, text
  }')
if [ -z "$listing" ]; then
  echo "no Passover code found in $program" >&2
  exit 1
fi

functions=$(cut -f1 <<<"$listing" | sort -u)
echo "$architecture: $(wc -l <<<"$listing") instructions in:"
sed 's/^/  /' <<<"$functions"

# The patterns travel in the environment: awk -v would take their backslashes
# for escapes.
fused_found=$(pattern="^($fused)$" awk -F'\t' '$2 ~ ENVIRON["pattern"]' <<<"$listing")
if [ -n "$fused_found" ]; then
  echo "fused multiply-add in Passover's code (build it with -ffp-contract=off):" >&2
  sed 's/^/  /' <<<"$fused_found" >&2
  exit 1
fi
multiplications=$(mnemonic="^($multiply)$" call="${soft_multiply:-}" awk -F'\t' '
  $2 ~ ENVIRON["mnemonic"] || (ENVIRON["call"] != "" && $3 ~ ENVIRON["call"])' <<<"$listing" | wc -l)
if [ "$multiplications" -eq 0 ]; then
  echo "no multiplication in Passover's code: the listing does not show its arithmetic" >&2
  exit 1
fi
echo "multiplications: $multiplications, no fused multiply-add"
