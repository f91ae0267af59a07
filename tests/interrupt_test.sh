#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl-C at the prompt ends the program with the status its platform gives a
# console program that a Ctrl-C ends: a terminal's Ctrl-C is SIGINT to the
# foreground processes, which this sends to the program's process once it
# waits at the prompt, its input a pipe still open.  Every wait is on an
# event: the prompt is read from a pipe as it comes, and the program's end
# is the end of that pipe (the prompt with a bound of a minute, for a program
# that never writes it).
# Usage: interrupt_test.sh STATUS COMMAND...  (COMMAND runs the program)
set -euo pipefail
# shellcheck source=support/dialogue.sh
. "$(dirname "$0")/support/dialogue.sh"
expected=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/input" "$work/output"
# This shell holds the input open for writing (read and write, so that the
# open does not wait for a reader), so the program waits for a year.
exec 4<> "$work/input"
# A shell without job control starts a background command with SIGINT
# ignored; a terminal's foreground program has it at its default.
env --default-signal=INT "$@" < "$work/input" > "$work/output" 2> "$work/errors" &
program=$!
exec 3< "$work/output"
prompt=$dialogue_prompt
shown=''
IFS= read -r -t 60 -N ${#prompt} -u 3 shown || true
[ "$shown" = "$prompt" ] || { kill "$program"; echo "no prompt: $(printf '%s' "$shown" | od -c)" >&2; exit 1; }
kill -INT "$program"
status=0
wait "$program" || status=$?
# Whatever the program wrote after the prompt, up to the pipe's end.
cat <&3 > "$work/after"
exec 3<&- 4>&-
[ ! -s "$work/after" ] || { echo "wrote after the prompt: $(od -c "$work/after")" >&2; exit 1; }
[ "$status" -eq "$expected" ] || { echo "status $status, not $expected" >&2; cat "$work/errors" >&2; exit 1; }
echo "interrupt ok: status $status"
