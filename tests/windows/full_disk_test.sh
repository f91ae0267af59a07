#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Standard output on a file system that fills up within a write: the write
# that does not fit is taken in part (WriteFile succeeds, with fewer bytes
# than asked), and that is a failed write, 101.  Forty-three years of 2024
# and the year 0 are 4104 bytes of output, of which the last write, the
# final prompt, starts 11 bytes before the end of a disk of 4096: the short
# write is the program's last, so nothing after it fails in its place.  The
# disk is a tmpfs of one page, in a mount namespace of the test's own.
# Usage: full_disk_test.sh PROGRAM RUNNER...   (as root, for the mount)
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq 43); do printf '2024\n'; done > "$work/input"
printf '0\n' >> "$work/input"
"$@" "$program" < "$work/input" > "$work/whole"
[ "$(wc -c < "$work/whole")" -eq 4104 ] || { echo "the whole output is $(wc -c < "$work/whole") bytes, not 4104" >&2; exit 1; }

mkdir "$work/disk"
status=0
unshare --mount --propagation private -- "$BASH" -c '
  set -e
  work=$1
  shift
  mount -t tmpfs -o size=4096 feastdates "$work/disk"
  status=0
  "$@" < "$work/input" > "$work/disk/output" || status=$?
  cp "$work/disk/output" "$work/written"
  exit "$status"' _ "$work" "$@" "$program" || status=$?
[ "$status" -eq 101 ] || { echo "status $status on a full disk, not 101" >&2; exit 1; }
head -c 4096 "$work/whole" | cmp - "$work/written" || { echo "the disk does not hold the output's first 4096 bytes" >&2; exit 1; }
echo "full disk ok"
