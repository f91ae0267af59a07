#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Standard output on a file system that fills up within a write: the write
# that does not fit is taken in part (WriteFile succeeds, with fewer bytes
# than asked), and that is a failed write, 101.  The input is as many years
# of 2024 as make the last write, the final prompt after the year 0, start
# before the end of a disk of one page and end past it: the short write is
# the program's last, so nothing after it fails in its place.  The disk is
# a tmpfs of one page, in a mount namespace of the test's own.
# Usage: full_disk_test.sh PROGRAM RUNNER...   (as root, for the mount)
set -euo pipefail
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
disk=$(getconf PAGE_SIZE)
# A year's answer and the prompt after it, from the words the program writes.
dialogue_answer answer 2024
each=$((${#answer} + ${#dialogue_prompt}))
years=$((disk / each))
# The last prompt takes the bytes from years * each on: it must hold the
# disk's end.
if [ $((years * each)) -eq "$disk" ] || [ $((disk - years * each)) -ge ${#dialogue_prompt} ]; then
  echo "$0: no number of years of 2024 ($each bytes each) puts the last prompt across a disk of $disk" >&2
  exit 1
fi
whole=$((${#dialogue_prompt} + years * each))
for _ in $(seq "$years"); do printf '2024\n'; done > "$work/input"
printf '0\n' >> "$work/input"
"$@" "$program" < "$work/input" > "$work/whole"
[ "$(wc -c < "$work/whole")" -eq "$whole" ] ||
  { echo "$0: the whole output is $(wc -c < "$work/whole") bytes, not $whole ($years years of 2024)" >&2; exit 1; }

mkdir "$work/disk"
status=0
unshare --mount --propagation private -- "$BASH" -c '
  set -e
  work=$1 disk=$2
  shift 2
  mount -t tmpfs -o size="$disk" feastdates "$work/disk"
  status=0
  "$@" < "$work/input" > "$work/disk/output" || status=$?
  cp "$work/disk/output" "$work/written"
  exit "$status"' _ "$work" "$disk" "$@" "$program" || status=$?
[ "$status" -eq 101 ] || { echo "status $status on a full disk, not 101" >&2; exit 1; }
head -c "$disk" "$work/whole" > "$work/fits"
same_bytes "what the disk of $disk bytes holds, the output's first $disk bytes," "$work/fits" "$work/written"
echo "full disk ok"
