#!/bin/bash
# SPDX-License-Identifier: MIT
# The break handler (int 23h), which dosbox never calls: in a copy of the
# .COM the read request's int 21h becomes an int 23h, so that the program
# enters its break handler where DOS would call it for a break during the
# read, with the return frame of that very instruction on the stack.  The
# program must end in the error stop with error number 0 and exit status 0,
# the report located right after the patched instruction, which the ELF's
# debug information names as the read request in the DOS seam, and with the
# caller of main of every report.
# Usage: break_handler_test.sh RUNNER PROGRAM.COM PROGRAM.ELF LLVM-OBJDUMP ADDR2LINE
set -euo pipefail
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
runner=$1
program=$2
elf=$3
objdump=$4
addr2line=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-break.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The read request's int 21h (read_request.sh).
int_address=$("$(dirname "$0")/read_request.sh" "$objdump" "$elf")
returns=$(printf '%08X' $((0x$int_address + 2)))

# The .COM's first byte is loaded at 0x100.
offset=$((0x$int_address - 0x100))
[ "$(od -An -tx1 -j "$offset" -N 2 "$program" | tr -d ' ')" = cd21 ] || {
  echo "the .COM holds no int 21h at 0x$int_address" >&2
  exit 1
}
name=$(basename "$program")
cp "$program" "$work/$name"
printf '\x23' | dd of="$work/$name" bs=1 seek=$((offset + 1)) conv=notrunc status=none

status=0
printf '2024\r\n0\r\n' | "$runner" "$work/$name" > "$work/out" || status=$?
caller=$( (printf 'x\r\n' | "$runner" "$program" || true) | tr -d '\r' | sed -n '3s/^  0x//p')
dialogue_error report 0 "$returns" "$caller"
printf '%s' "$dialogue_prompt$report" > "$work/expected"
failed=0
same_bytes "the break during the read: not the report of error 0 at 0x$returns, caller 0x$caller;" \
  "$work/expected" "$work/out" || failed=1
[ "$status" -eq 0 ] || { echo "exit status $status, not 0" >&2; failed=1; }
line=$("$addr2line" -e "$elf" "0x$returns")
[[ "$line" == src/base/system_dos.cpp:* ]] || { echo "0x$returns is $line, not the DOS seam" >&2; failed=1; }
[ "$failed" -eq 0 ] && echo "a break during the read: error 0 at 0x$returns ($line), exit status 0"
exit "$failed"
