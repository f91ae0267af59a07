#!/bin/bash
# SPDX-License-Identifier: MIT
# The DOS program's memcpy, memmove and memset are its own (there is no C
# library), and each is a loop that calls nothing: a compiler that made a
# loop of one of them a call of memcpy or memset would make it call itself
# for ever.  Their results are tested on the host (tests/unit/dos_block_test.cpp).
# Usage: block_functions_test.sh LLVM-OBJDUMP PROGRAM.ELF
set -euo pipefail
objdump=$1
elf=$2
failed=0
for function in memcpy memmove memset; do
  listing=$("$objdump" -d --triple=i386-unknown-linux-code16 --no-show-raw-insn --disassemble-symbols="$function" "$elf")
  grep -qE '^ *[0-9a-f]+:' <<< "$listing" || { echo "the program has no $function" >&2; failed=1; continue; }
  if grep -E '^ *[0-9a-f]+:[[:space:]]+(call|jmp)' <<< "$listing" | grep -v "<$function+0x" >&2; then
    echo "$function calls or jumps out of itself" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "memcpy, memmove and memset: loops of their own, calling nothing"
exit "$failed"
