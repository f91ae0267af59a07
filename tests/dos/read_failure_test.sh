#!/bin/bash
# SPDX-License-Identifier: MIT
# Failed reads and a critical error under DOS, which dosbox never makes: the
# program runs under INJECT.COM (tests/dos/inject/inject.cpp), which fails
# the chosen read request on handle 0 with the chosen codes, or raises int
# 24h for it as DOS does for a disk error.  Each case checks the whole
# output byte for byte, the exit status, and what the loader saw: how many
# reads the program made, that it asked for the extended error once, the
# critical-error handler's answer, and that every vector from 00h to 2Fh
# points where it pointed before the program ran.
#
# The number a failed read stops with is DOS's extended error code (function
# 59h), or the request's own code where that is 0, with 19 (write-protected)
# as 150 and 21 (drive not ready) as 152.  As on every platform, a failure
# while the token is still empty gives 106 in its place.
#
# The loader also raises int 23h during a read, as DOS does for a Ctrl-C it
# finds there (dosbox hands it over as a byte): the program's break handler
# finds DOS's frame over the read's, or the read's own frame on top, and
# stops with error 0 located right after the read's int 21h; under a stack
# it does not know, at 0.  And it can leave the program too little memory,
# or exactly as much as it needs, and see whether it wrote past its block.
# Usage: read_failure_test.sh RUNNER PROGRAM.COM INJECT.COM PROGRAM.ELF LLVM-OBJDUMP
set -euo pipefail
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
runner=$1
program=$2
inject=$3
elf=$4
objdump=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-read-failure.XXXXXX")
trap 'rm -rf "$work"' EXIT

prompt=$dialogue_prompt
dialogue_answer answer_2024 2024
# Every read failure is stopped by the read's I/O check, where a token that
# does not convert is stopped too: its report gives the location and the
# caller of main.
reference=$(printf 'x\r\n' | "$runner" "$program" | tr -d '\r' || true)
report_pattern='Runtime error 106 at 0x([0-9A-F]{8})
  0x\1
  0x([0-9A-F]{8})$'
[[ "$reference" =~ $report_pattern ]] || { echo "no report of error 106: $reference" >&2; exit 1; }
location=${BASH_REMATCH[1]}
caller=${BASH_REMATCH[2]}
for number in 1 6 30 31 106 150 152; do
  dialogue_error "report_$number" "$number" "$location" "$caller"
done
read_returns=$(printf '%08X' $((0x$("$(dirname "$0")/read_request.sh" "$objdump" "$elf") + 2)))
for at in "$read_returns" 00000000; do
  dialogue_error "break_at_$at" 0 "$at" "$caller"
done
break_at_read=break_at_$read_returns

failed=0
# check NAME INPUT 'READ CODE EXTENDED MODE' OUTPUT STATUS 'SEEN' ['LAST']
# SEEN is what the loader must write, as the numbers of its first four
# lines: reads, the failed one, 59h requests answered, the handler's answer;
# LAST, its last line where its mode adds one (the bytes DOS left unread,
# or the stack the break handler was entered on).
check() {
  local name=$1 input=$2 fault=$3 output=$4 status=$5 expected_seen
  local folder=$work/$name actual=0
  # shellcheck disable=SC2086 # the four numbers are four words
  printf -v expected_seen 'reads %s\r\nfailed %s\r\nasked %s\r\ncritical %s\r\nvectors unchanged\r\n' $6
  [[ $fault != *' exact' ]] || expected_seen+=$'beyond unchanged\r\n'
  [ -z "${7:-}" ] || expected_seen+="$7"$'\r\n'
  mkdir "$folder"
  printf '%s' "$input" | FEASTDATES_DOSBOX_WITH="$program" FEASTDATES_DOSBOX_GIVE_BACK="$folder" \
    "$runner" "$inject" "$(basename "$program" | tr '[:lower:]' '[:upper:]')" $fault > "$folder/out" || actual=$?
  printf '%s' "$output" > "$folder/expected"
  same_bytes "$name ($fault): the output" "$folder/expected" "$folder/out" || failed=1
  [ "$actual" -eq "$status" ] || { echo "$name ($fault): exit status $actual, not $status" >&2; failed=1; }
  if ! cmp -s "$folder/INJECT.TXT" <(printf '%s' "$expected_seen"); then
    echo "$name ($fault): the loader saw $(tr '\r\n' ' ' < "$folder/INJECT.TXT" 2> /dev/null || echo nothing)," \
      "not $(printf '%s' "$expected_seen" | tr '\r\n' ' ')" >&2
    failed=1
  fi
}

# No fault: the loader changes nothing of the dialogue.
check none $'2024\r\n0\r\n' '0 0 0 fresh' "$prompt$answer_2024$prompt" 0 '1 none 0 none'
# After the digits of a year, where the token converts and the failure's
# number stands: each row of the renumbering.
check write_protected 2024 '2 5 19 fresh' "$prompt$report_150" 150 '2 2 1 none'
check not_ready 2024 '2 5 21 fresh' "$prompt$report_152" 152 '2 2 1 none'
check read_fault 2024 '2 5 30 fresh' "$prompt$report_30" 30 '2 2 1 none'
check invalid_function 2024 '2 6 1 fresh' "$prompt$report_1" 1 '2 2 1 none'
# No extended code: the request's own, renumbered as well.
check request_code 2024 '2 6 0 fresh' "$prompt$report_6" 6 '2 2 1 none'
check request_not_ready 2024 '2 21 0 fresh' "$prompt$report_152" 152 '2 2 1 none'
# In the line-end skip, after the read that met the end of the input.
check line_end_skip 2024 '3 5 31 fresh' "$prompt$report_31" 31 '3 3 1 none'
# Before any number, and after a whole line: the token is empty, 106.
check before_a_number $'2024\r\n0\r\n' '1 5 21 fresh' "$prompt$report_106" 106 '1 1 1 none'
check after_a_line $'2024\r\n' '2 5 21 fresh' "$prompt$answer_2024$prompt$report_106" 106 '2 2 1 none'
# The bytes DOS put in the buffer of a failed request (all nine) are not
# delivered: taken, they would make the year 2024, or 2 (152 either way).
check stale_bytes $'2024\r\n0\r\n' '1 5 21 stale' "$prompt$report_106" 106 '1 1 1 none' 'unread 9'
# A drive that is not ready, met as DOS meets it: the program's handler
# answers Fail, and the read fails with the critical error's code.  A
# program without a handler of its own meets the loader's Retry.
check critical_error 2024 '2 5 21 critical' "$prompt$report_152" 152 '2 2 1 3'
# A break during the first read: DOS's frame over the read's, and a stack
# with one more return address in between.
check break $'2024\r\n0\r\n' '1 0 0 break' "$prompt${!break_at_read}" 0 '1 none 0 none' 'entered 6'
check nested_break $'2024\r\n0\r\n' '1 0 0 nested' "$prompt$break_at_00000000" 0 '1 none 0 none' 'entered 8'
# The read's own frame on top: its return is the location, whatever the
# words under that frame look like.
check break_from_the_read $'2024\r\n0\r\n' '1 0 0 top' "$prompt${!break_at_read}" 0 '1 none 0 none' 'entered 0'
# A block of memory that holds the program's file but not its whole
# segment: the start-up code ends with 8, DOS's "insufficient memory",
# before anything is read or written.
check short_memory $'2024\r\n0\r\n' '0 0 0 short' '' 8 '0 none 0 none'
# A block of exactly the paragraphs the program's image says it needs,
# with soiled memory right after it: the program runs, and leaves the
# memory past its block as it found it, where clearing more than its bss
# would have written; one paragraph less, and it ends with 8.
needed=$("$objdump" -t "$elf" | awk '$NF == "__paragraphs_needed" { print $1 }')
[ -n "$needed" ] || { echo "no __paragraphs_needed in $elf" >&2; exit 1; }
needed=$((16#$needed))
check exact_memory $'2024\r\n0\r\n' "0 $needed 0 exact" "$prompt$answer_2024$prompt" 0 '1 none 0 none'
check one_paragraph_short $'2024\r\n0\r\n' "0 $((needed - 1)) 0 exact" '' 8 '0 none 0 none'

[ "$failed" -eq 0 ] && echo "read failures, a critical error and a break under DOS: every output, status and vector as expected"
exit "$failed"
