#!/bin/bash
# SPDX-License-Identifier: MIT
# The DOS console, typed at: dosbox opens its window on an Xvfb display of
# this test's own, and xdotool types at it while the program reads its
# standard input from DOS's console and writes its standard output to a file.
#   Enter    an empty line asks for nothing; the year after it is answered
#            exactly as from a file, and 0 ends the program with status 0
#   Ctrl-Z   a line that begins with Ctrl-Z ends the input: after an answered
#            year the next read stops the program with 106, as a file that
#            ends there does
#            and a Ctrl-Z line is the end of the input, not a byte: behind a
#            year that ends a full request's 256 bytes (dosbox's console
#            delivers them without Enter) it ends the year's token, so the
#            year is answered; as a byte the token would not convert
#   Ctrl-C   typed behind a year, while the read waits, or as the first
#            byte of the line: the error stop with number 0 and exit status
#            0, located at the seam's read request, with the caller of main
#            of every other report
# Usage: console_test.sh RUNNER PROGRAM.COM PROGRAM.ELF ADDR2LINE
set -euo pipefail
runner=$1
program=$2
elf=$3
addr2line=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-console.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and, once it accepts
# clients, writes it to fd 3 with a line end.  Where dosbox could not open
# the display, a new server takes over, started while the old one still
# runs, so that it has another number.
start_display() {
  local old=$xvfb _
  : > "$work/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ "$(wc -l < "$work/display")" -ge 1 ] && break; sleep 0.1; done
  [ "$(wc -l < "$work/display")" -ge 1 ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry > /dev/null || { echo "display $DISPLAY takes no client:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  [ -z "$old" ] || { kill "$old" 2> /dev/null || true; wait "$old" 2> /dev/null || true; }
}
start_display

# What dosbox writes when SDL could not open the display.
no_display="Couldn't open X11 display|Can't init SDL No available video device"

# Starts the program on the console, waits until dosbox's window says that
# the program runs, then runs the typing commands given, one per argument
# (xdotool's arguments, as the shell would read them), and waits for the end.  Leaves the output in
# $work/typed.out and the exit status in $typed_status.
typed_run() {
  local attempt
  # dosbox now and then fails to open a display that other clients open
  # (SDL says so in one of two ways); such a start, which never reached the
  # program, is made again.
  for attempt in 1 2 3; do
    typed_attempt "$@" && return 0
    grep -qE "$no_display" "$work/typed.err" || break
    echo "dosbox could not open $DISPLAY (attempt $attempt): $(grep -E "$no_display" "$work/typed.err" | head -n 1);" \
      "starting it again on a new display" >&2
    start_display
  done
  typed_status=125
}

typed_attempt() {
  FEASTDATES_DOSBOX_CONSOLE=1 FEASTDATES_DOSBOX_TIMEOUT=30 "$runner" "$program" \
    > "$work/typed.out" 2> "$work/typed.err" &
  local run=$! window="" _
  for _ in $(seq 150); do
    window=$(xdotool search --name 'DOSBox.*FEASTDAT' 2> /dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill "$run" 2> /dev/null || true
    wait "$run" || true
    if ! grep -qE "$no_display" "$work/typed.err"; then
      echo "dosbox's window never showed the program on $DISPLAY" >&2
      cat "$work/typed.err" >&2
    fi
    return 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 0.3
  for command in "$@"; do
    eval "xdotool $command"
    sleep 0.3
  done
  typed_status=0
  wait "$run" || typed_status=$?
  if [ -s "$work/typed.err" ]; then cat "$work/typed.err" >&2; fi
}

# The same input from a file, for the bytes the console's run must match.
file_run() {
  file_status=0
  printf "$1" | "$runner" "$program" > "$work/file.out" || file_status=$?
}

failed=0
fail() {
  echo "$1" >&2
  failed=1
}

typed_run "key Return" "type 2024" "key Return" "type 0" "key Return"
file_run '\r\n2024\r\n0\r\n'
cmp -s "$work/typed.out" "$work/file.out" || fail "Enter: the console's output differs from the file's"
[ "$typed_status" -eq 0 ] && [ "$file_status" -eq 0 ] || fail "Enter: exit status $typed_status, not 0"

typed_run "type 2024" "key Return" "key ctrl+z" "key Return"
file_run '2024\r\n'
cmp -s "$work/typed.out" "$work/file.out" || fail "Ctrl-Z: the console's output differs from a file's that ends there"
[ "$typed_status" -eq 106 ] && [ "$file_status" -eq 106 ] || fail "Ctrl-Z: exit status $typed_status, not 106"

typed_run "type --delay 30 '$(printf '%252s' '')2024'" "key ctrl+z" "key Return" "type 0" "key Return" "type 0" "key Return"
file_run '2024\r\n0\r\n'
cmp -s "$work/typed.out" "$work/file.out" ||
  fail "Ctrl-Z behind a full request: not the year's answer: $(tr -d '\r' < "$work/typed.out" | head -n 3)"
[ "$typed_status" -eq 0 ] || fail "Ctrl-Z behind a full request: exit status $typed_status, not 0"

# dosbox hands the Ctrl-C over as a byte of the line, when Enter ends it:
# behind a year, and as the line's first byte.  Either way the break's
# report, located at the read request, with the caller of main of every
# other report.  Leaves the location's source line in $line.
file_run 'x\r\n'
other_caller=$(tr -d '\r' < "$work/file.out" | sed -n '3s/^  0x//p')
check_break() {
  local case=$1 report location caller source_file number source function
  report=$(tr -d '\r' < "$work/typed.out")
  local break_pattern='^Year \(0 to quit\) = Runtime error 0 at 0x([0-9A-F]{8})
  0x\1
  0x([0-9A-F]{8})$'
  if [[ ! "$report" =~ $break_pattern ]]; then
    fail "$case: not the break's report: $(od -c "$work/typed.out" | head -n 12)"
    return
  fi
  location=${BASH_REMATCH[1]}
  caller=${BASH_REMATCH[2]}
  [ "$typed_status" -eq 0 ] || fail "$case: exit status $typed_status, not 0"
  line=$("$addr2line" -e "$elf" "0x$location")
  source_file=${line%%:*}
  number=${line##*:}
  number=${number%% *}
  [ "$source_file" = src/base/system_dos.cpp ] || fail "$case: located at $line, not in the DOS seam"
  source=$(dirname "$0")/../../$source_file
  if [[ ! "$number" =~ ^[0-9]+$ ]]; then
    fail "$case: addr2line gives no line for 0x$location: $line"
  else
    # The statement of the read request: its asm begins with the int 21h.
    sed -n "${number},$((number + 2))p" "$source" | grep -q 'int \$0x21' ||
      fail "$case: $line is not a request: $(sed -n "${number}p" "$source")"
    # The function it lies in: the last definition that begins above it.
    function=$(awk -v n="$number" 'NR <= n && /^[A-Za-z].*\(/ { name = $0 } END { print name }' "$source")
    [[ "$function" == *ReadStandardInput* ]] || fail "$case: $line lies in $function, not in the read"
  fi
  [ "$caller" = "$other_caller" ] || fail "$case: caller of main $caller, not $other_caller as in every report"
}
typed_run "type 2024" "key ctrl+c" "key Return"
check_break "Ctrl-C behind a year"
typed_run "key ctrl+c" "key Return"
check_break "Ctrl-C first on the line"

[ "$failed" -eq 0 ] &&
  echo "console: Enter, a Ctrl-Z line, Ctrl-C behind a year and first on a line (located at ${line:-?}), as typed"
exit "$failed"
