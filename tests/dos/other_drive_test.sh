#!/bin/bash
# SPDX-License-Identifier: MIT
# Input from a file on drive D:, a second folder that dosbox mounts: a file
# of any drive is a file, not a device, whatever the drive's number in the
# device information DOS gives for it (bits 0 to 5; bit 7 marks a device).
# The input makes a device's reading differ from a file's: its second
# request of 256 bytes begins with a Ctrl-Z, which on a device ends the
# input (2000, then 106 for the missing year) and in a file is a byte of the
# rest of the line after 2000, skipped with it (2000, then 2024, and 0).
# Usage: other_drive_test.sh RUNNER PROGRAM.COM
set -euo pipefail
runner=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-other-drive.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '2000%252s\x1a\r\n2024\r\n0\r\n' '' > "$work/in"
prompt='Year (0 to quit) = '
answer_2000=$'\r\nOrthodox:\r\n30 of April\r\n\r\nCatholic:\r\n23 of April\r\n\r\nJewish:\r\n20 of April\r\n\r\n'
answer_2024=$'\r\nOrthodox:\r\n 5 of May\r\n\r\nCatholic:\r\n31 of March\r\n\r\nJewish:\r\n23 of April\r\n\r\n'
printf '%s' "$prompt$answer_2000$prompt$answer_2024$prompt" > "$work/expected"

failed=0
for drive in C D; do
  status=0
  if [ "$drive" = C ]; then
    "$runner" "$program" < "$work/in" > "$work/out" || status=$?
  else
    FEASTDATES_DOSBOX_INPUT_DRIVE=$drive "$runner" "$program" < "$work/in" > "$work/out" || status=$?
  fi
  if ! cmp -s "$work/expected" "$work/out"; then
    echo "input on $drive: not 2000, 2024 and 0:" >&2
    diff <(od -c "$work/expected") <(od -c "$work/out") >&2 || true
    failed=1
  fi
  [ "$status" -eq 0 ] || { echo "input on $drive: exit status $status, not 0" >&2; failed=1; }
done
[ "$failed" -eq 0 ] && echo "input from a file on C: and on D:: the Ctrl-Z byte is a byte of the line"
exit "$failed"
