#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's way to run FEASTDAT.COM from a shell, scripts/dosbox-run, as
# a user runs it: no display (no DISPLAY, no X server), the environment a
# login shell gives, the years from a file or a pipe.  Each session's bytes
# are the program's own, CR LF line ends included, and the command's exit
# status is the program's, 101 where its own output cannot be written (a
# full disk: /dev/full), as the program's on such a write; dosbox leaves
# nothing in the home folder or the working folder.  A wrong call ends with 2, and a dosbox that cannot start
# with 125.  Then the floppy image the build makes holds the very .COM.
#   dosbox_run_test.sh SOURCE_DIR FEASTDAT.COM FLOPPY_IMAGE
set -euo pipefail
source_dir=$1 com=$2 floppy=$3
run=$source_dir/scripts/dosbox-run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/here"
user() { # user COMMAND...: as a login shell on a machine with no display starts it, in an empty folder
  (cd "$work/here" && env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@")
}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

prompt='Year (0 to quit) = '
y2024="\r\nOrthodox:\r\n 5 of May\r\n\r\nCatholic:\r\n31 of March\r\n\r\nJewish:\r\n23 of April\r\n\r\n"
overflow="\r\nOrthodox:\r\n22 of April\r\n\r\nCatholic:\r\n11 of April\r\n\r\n"
# A report's locations are the .COM's own, matched by form.
report() { printf '%s' "Runtime error $1 at 0x@\r\n  0x@\r\n  0x@\r\n\r\n"; }
mask() { sed 's/0x[0-9A-F]\{8\}/0x@/g'; }

# name | input (printf format) | expected output (printf format) | status
while IFS='|' read -r name input output status; do
  [ -n "$name" ] || continue
  printf "$input" > "$work/in"
  for way in file pipe; do
    actual=0
    if [ $way = file ]; then
      user "$run" "$com" < "$work/in" > "$work/out" 2> "$work/err" || actual=$?
    else
      cat "$work/in" | user "$run" "$com" > "$work/out" 2> "$work/err" || actual=$?
    fi
    printf "$output" | cmp -s - <(mask < "$work/out") ||
      fail "$name, from a $way: wrote $(od -An -c "$work/out" | tr -s ' ' | head -c 300)"
    [ "$actual" = "$status" ] || fail "$name, from a $way: status $actual, not $status: $(head -c 300 "$work/err")"
    [ ! -s "$work/err" ] || fail "$name, from a $way: wrote on standard error: $(head -c 300 "$work/err")"
  done
done <<SESSIONS
a year, then 0|2024\n0\n|$prompt$y2024$prompt|0
CR LF line ends|2024\r\n0\r\n|$prompt$y2024$prompt|0
end of input before 0|2024\n|$prompt$y2024$prompt$(report 106)|106
not a number|20x0\n0\n|$prompt$(report 106)|106
an overflow|178953210\n|$prompt$overflow$(report 215)|215
SESSIONS

# A range of years, ended by 0.
actual=0
{ seq 1900 2099; echo 0; } | user "$run" "$com" > "$work/out" || actual=$?
[ $actual -eq 0 ] || fail "a range of years: status $actual"
[ "$(grep -c '^Jewish:' "$work/out")" -eq 200 ] || fail "a range of years: not 200 answered"

# Its output onto a full disk: the program's status for a failed write, and
# nothing on standard error, as the program itself there.
actual=0
printf '2024\n0\n' | user "$run" "$com" > /dev/full 2> "$work/err" || actual=$?
[ $actual -eq 101 ] || fail "onto a full disk: status $actual, not 101"
[ ! -s "$work/err" ] || fail "onto a full disk: wrote on standard error: $(head -c 300 "$work/err")"

left=$(find "$work/home" "$work/here" -mindepth 1)
[ -z "$left" ] || fail "left behind: $left"

# Wrong calls, and a dosbox that cannot start (none on PATH).
actual=0
user "$run" < /dev/null > /dev/null 2>&1 || actual=$?
[ $actual -eq 2 ] || fail "no program: status $actual, not 2"
actual=0
user "$run" "$work/NONE.COM" < /dev/null > /dev/null 2>&1 || actual=$?
[ $actual -eq 2 ] || fail "a program that is not there: status $actual, not 2"
mkdir "$work/bin"
ln -s /usr/bin/env /usr/bin/bash /usr/bin/mktemp /usr/bin/dirname /usr/bin/basename "$work/bin/"
actual=0
(cd "$work/here" && env -i HOME="$work/home" PATH="$work/bin" "$run" "$com" < /dev/null > /dev/null 2>&1) || actual=$?
[ $actual -eq 125 ] || fail "no dosbox: status $actual, not 125"

# The floppy image holds FEASTDAT.COM, byte for byte.
MTOOLS_SKIP_CHECK=1 mcopy -n -i "$floppy" ::FEASTDAT.COM "$work/FROM-FLOPPY.COM"
cmp "$com" "$work/FROM-FLOPPY.COM" || fail "the floppy's FEASTDAT.COM is not the build's"

[ $failed -eq 0 ] && echo "ok: sessions from a file and a pipe, a range of years, a full disk, wrong calls, and the floppy image"
exit $failed
