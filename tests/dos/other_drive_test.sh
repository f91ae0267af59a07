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
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
runner=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-other-drive.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '2000%252s\x1a\r\n2024\r\n0\r\n' '' > "$work/in"
dialogue_transcript expected 2000 2024
printf '%s' "$expected" > "$work/expected"

failed=0
for drive in C D; do
  status=0
  if [ "$drive" = C ]; then
    "$runner" "$program" < "$work/in" > "$work/out" || status=$?
  else
    FEASTDATES_DOSBOX_INPUT_DRIVE=$drive "$runner" "$program" < "$work/in" > "$work/out" || status=$?
  fi
  same_bytes "input on $drive, 2000, 2024 and 0," "$work/expected" "$work/out" || failed=1
  [ "$status" -eq 0 ] || { echo "input on $drive: exit status $status, not 0" >&2; failed=1; }
done
[ "$failed" -eq 0 ] && echo "input from a file on C: and on D:: the Ctrl-Z byte is a byte of the line"
exit "$failed"
