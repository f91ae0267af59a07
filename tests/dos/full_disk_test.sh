#!/bin/bash
# SPDX-License-Identifier: MIT
# A full disk under DOS: the program's output goes to a FAT floppy that has
# only a few clusters free.  DOS takes the bytes that fit and answers the
# write that crosses the end with fewer bytes written, without an error; the
# program stops there with 101.  The disk then holds exactly the dialogue's
# first bytes, as many as were free, and no report, which cannot be written
# to a full disk either.  With one cluster more the dialogue fits, ends at
# the year 0 and exits with 0.
# Usage: full_disk_test.sh RUNNER PROGRAM.COM
set -euo pipefail
runner=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-full-disk.XXXXXX")
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

years=""
for ((year = 1900; year <= 2099; year++)); do years+="$year"$'\r\n'; done
years+=$'0\r\n'
printf '%s' "$years" | "$runner" "$program" > "$work/whole.out"
whole_size=$(stat -c %s "$work/whole.out")

# A 360 KiB floppy, filled but for `free` bytes (whole 1 KiB clusters).
disk_with_free() {
  rm -f "$work/disk.img"
  mkfs.fat -C "$work/disk.img" 360 > /dev/null
  local now
  now=$(mdir -i "$work/disk.img" :: | sed -n 's/^ *\([0-9 ]*\) bytes free$/\1/p' | tr -d ' ')
  head -c $((now - $1)) /dev/zero > "$work/fill.bin"
  mcopy -i "$work/disk.img" "$work/fill.bin" ::FILL.BIN
  now=$(mdir -i "$work/disk.img" :: | sed -n 's/^ *\([0-9 ]*\) bytes free$/\1/p' | tr -d ' ')
  [ "$now" -eq "$1" ] || { echo "the disk has $now bytes free, not $1" >&2; exit 1; }
}

failed=0
for free in 1024 4096; do
  disk_with_free "$free"
  status=0
  printf '%s' "$years" | FEASTDATES_DOSBOX_OUTPUT_IMAGE="$work/disk.img" "$runner" "$program" > "$work/full.out" ||
    status=$?
  if [ "$status" -ne 101 ]; then
    echo "with $free bytes free: exit status $status, not 101" >&2
    failed=1
  fi
  if ! cmp -s <(head -c "$free" "$work/whole.out") "$work/full.out"; then
    echo "with $free bytes free: the disk holds $(stat -c %s "$work/full.out") bytes, not the dialogue's first $free" >&2
    failed=1
  fi
done

roomy=$(( (whole_size + 1023) / 1024 * 1024 ))
disk_with_free "$roomy"
status=0
printf '%s' "$years" | FEASTDATES_DOSBOX_OUTPUT_IMAGE="$work/disk.img" "$runner" "$program" > "$work/roomy.out" ||
  status=$?
if [ "$status" -ne 0 ] || ! cmp -s "$work/whole.out" "$work/roomy.out"; then
  echo "with room for the whole dialogue ($roomy bytes free): exit status $status, or other bytes" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "full disk: 101 with the first bytes kept; with room: 0 and every byte ($whole_size)"
exit "$failed"
