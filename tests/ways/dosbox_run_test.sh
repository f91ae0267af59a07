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
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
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

# A report's locations are the .COM's own, matched by form.
mask() { sed 's/0x[0-9A-F]\{8\}/0x@/g'; }
dialogue_error report_106 106 @ @
dialogue_error report_215 215 @ @

# session NAME INPUT STATUS OUTPUT: the input a format of printf's, the
# output the bytes, with each location as @; from a file and from a pipe.
session() {
  local name=$1 status=$3 way actual
  printf "$2" > "$work/in"
  printf '%s' "$4" > "$work/expected"
  for way in file pipe; do
    actual=0
    if [ $way = file ]; then
      user "$run" "$com" < "$work/in" > "$work/out" 2> "$work/err" || actual=$?
    else
      cat "$work/in" | user "$run" "$com" > "$work/out" 2> "$work/err" || actual=$?
    fi
    mask < "$work/out" > "$work/masked"
    same_bytes "$name, from a $way" "$work/expected" "$work/masked" || failed=1
    [ "$actual" = "$status" ] || fail "$name, from a $way: status $actual, not $status: $(head -c 300 "$work/err")"
    [ ! -s "$work/err" ] || fail "$name, from a $way: wrote on standard error: $(head -c 300 "$work/err")"
  done
}
dialogue_transcript answered 2024
dialogue_answer overflow 178953210
session 'a year, then 0' '2024\n0\n' 0 "$answered"
session 'CR LF line ends' '2024\r\n0\r\n' 0 "$answered"
session 'end of input before 0' '2024\n' 106 "$answered$report_106"
session 'not a number' '20x0\n0\n' 106 "$dialogue_prompt$report_106"
session 'an overflow' '178953210\n' 215 "$dialogue_prompt$overflow$report_215"

# A range of years, ended by 0.
actual=0
{ seq 1900 2099; echo 0; } | user "$run" "$com" > "$work/out" || actual=$?
[ $actual -eq 0 ] || fail "a range of years: status $actual"
[ "$(grep -c -F "$(dialogue_heading jewish)" "$work/out")" -eq 200 ] || fail "a range of years: not 200 answered"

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
