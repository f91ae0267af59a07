#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl-C at the prompt ends the program with the status its platform gives a
# console program that a Ctrl-C ends: a terminal's Ctrl-C is SIGINT to the
# foreground processes, which this sends to the program's process once it
# waits at the prompt, its input a pipe still open.
# Usage: interrupt_test.sh STATUS COMMAND...  (COMMAND runs the program)
set -euo pipefail
expected=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/input"
# The writer holds the pipe open, so the program waits for a year.
sleep 120 > "$work/input" &
writer=$!
# A shell without job control starts a background command with SIGINT
# ignored; a terminal's foreground program has it at its default.
env --default-signal=INT "$@" < "$work/input" > "$work/output" 2> "$work/errors" &
program=$!
prompt='Year (0 to quit) = '
for _ in $(seq 600); do
  [ "$(cat "$work/output")" = "$prompt" ] && break
  sleep 0.1
done
[ "$(cat "$work/output")" = "$prompt" ] || { kill "$writer" "$program"; echo "no prompt: $(od -c "$work/output")" >&2; exit 1; }
kill -INT "$program"
status=0
wait "$program" || status=$?
kill "$writer" 2>/dev/null || true
[ "$(cat "$work/output")" = "$prompt" ] || { echo "wrote after the prompt: $(od -c "$work/output")" >&2; exit 1; }
[ "$status" -eq "$expected" ] || { echo "status $status, not $expected" >&2; cat "$work/errors" >&2; exit 1; }
echo "interrupt ok: status $status"
