#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Passover's real steps are each rounded on their own (feastdates_exact_real
# builds with -ffp-contract=off): a fused multiply-add rounds
# t - 0.00317779 * A1 once, and the proof holds for the rule rounded twice.
# This disassembles the built program's Passover code with the target's
# objdump and fails on any fused multiply-add instruction of the program's
# architecture.  So that a disassembly that does
# not show the arithmetic cannot pass, the code must show its multiplications,
# as instructions or, without an FPU, as calls into the soft-float library.
# OBJDUMP is GNU objdump for the target or llvm-objdump.  The platform's
# profile names the mnemonics, as objdump spells them (FUSED_MULTIPLY_ADD in
# cmake/Platform.cmake): FUSED, the fused multiply-add family (scalar and
# vector); MULTIPLY, the plain multiplications; and where a build may have no
# FPU, SOFT_MULTIPLY, the call of the soft-float routine that multiplies;
# OPTIONS, what objdump needs to read the code (DISASSEMBLE).
# Usage: no_fused_multiply_add_test.sh OBJDUMP PROGRAM FUSED MULTIPLY [--soft-multiply=SOFT_MULTIPLY] [OPTIONS...]
set -euo pipefail
objdump=$1
program=$2
fused=$3
multiply=$4
shift 4
soft_multiply=""
if [ $# -gt 0 ] && [[ $1 == --soft-multiply=* ]]; then
  soft_multiply=${1#--soft-multiply=}
  shift
fi
options=("$@")

architecture=$("$objdump" -f "$program" | sed -n 's/^architecture: \([^,]*\).*/\1/p')

# The functions of Passover's rule: Passover(), into which the formula is
# inlined, and the formula itself should it ever not be.
# Each line of the listing becomes "function<TAB>mnemonic<TAB>instruction".
listing=$("$objdump" -d -C --no-show-raw-insn ${options[@]+"${options[@]}"} "$program" | awk '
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
