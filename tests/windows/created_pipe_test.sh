#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A pipe made by CreatePipe whose writer has closed is the end of the input:
# the program's read then fails with ERROR_BROKEN_PIPE, which is no fault.
# Fed through such a pipe, the program writes what it writes for the same
# bytes in a file, byte for byte, and ends with the same status.
# Usage: created_pipe_test.sh STARTER PROGRAM RUNNER...
set -euo pipefail
starter=$1
program=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wine names a file of the Linux root on its drive Z:.
windows_program="Z:${program//\//\\}"
failures=0
# Closed before anything came, after a year's line, and after the digits of
# a year without their line end.
for input in '' '2000\r\n' '2000\r\n2024'; do
  printf "$input" > "$work/input"
  status=0
  "$@" "$program" < "$work/input" > "$work/from_file" || status=$?
  piped=0
  "$@" "$starter" "$windows_program" < "$work/input" > "$work/from_pipe" 2> "$work/errors" || piped=$?
  if [ "$piped" -ne "$status" ] || ! cmp -s "$work/from_file" "$work/from_pipe" || [ -s "$work/errors" ]; then
    echo "FAILED for input '$input': status $piped on the pipe, $status from a file" >&2
    od -c "$work/from_pipe" | tail -4 >&2
    cat "$work/errors" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "created pipe ok"
