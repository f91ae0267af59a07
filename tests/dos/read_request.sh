#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the address (hex, no 0x) of the read request's int 21h in the DOS
# program: the one in ReadStandardInput whose next instruction takes its
# own address, the address a break during the read is located at.
# Usage: read_request.sh LLVM-OBJDUMP PROGRAM.ELF
set -euo pipefail
objdump=$1
elf=$2
read_symbol=$("$objdump" -t "$elf" | awk '$NF ~ /ReadStandardInput/ { print $NF }')
listing=$("$objdump" -d --triple=i386-unknown-linux-code16 --no-show-raw-insn \
  --disassemble-symbols="$read_symbol" "$elf")
previous=""
while read -r at instruction; do
  at=${at%:}
  if [[ "$previous" != "" && "$instruction" =~ ^movl[[:space:]]+\$([0-9]+), ]] &&
    [ "${BASH_REMATCH[1]}" -eq $((0x$at)) ]; then
    echo "$previous"
    exit 0
  fi
  previous=""
  [[ "$instruction" =~ ^int[[:space:]]+\$33$ ]] && previous=$at
done < <(grep -E '^ *[0-9a-f]+:' <<< "$listing")
echo "no read request found in $read_symbol:" >&2
echo "$listing" >&2
exit 1
