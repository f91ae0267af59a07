#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates batch_across_int32.csv: the date lines that the x86-64 release
# build writes for years spread over the whole 32-bit range, against which
# every other target's build is compared.  The years: steps of 2^22 from
# -2147483648 (with 2^22 - 1 added from the first positive one on, so that
# the steps do not all share their low bits; past the overflow every 16th),
# 1900-2099, and the years where the rules change course.  For a year from 178953210 on only the lines of
# the reports before Passover's are written before the overflow stops it; for
# a negative year nothing is, but the next prompt.
#   tests/data/make_batch.sh build/release/feastdates > tests/data/batch_across_int32.csv
set -eu
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
program=$1
years() {
  awk 'BEGIN {
    for (i = 0; i < 1024; i++) {
      y = -2147483648 + i * 4194304
      if (y > 0) y += 4194303
      # 0 ends the dialogue; past the overflow each year is a run of its own,
      # so only every 16th of them.
      if (y != 0 && (y < 178953210 || i % 16 == 0)) printf "%.0f\n", y
    }
    for (y = 1900; y <= 2099; y++) print y
    split("-1 1 67 1583 10525 10526 19675 19676 20000 77385130 178953209 178953210 178953211 2147479887 2147479888 2147483647", edge, " ")
    for (i in edge) print edge[i]
  }' | sort -n -u
}
# A column for each report, named by its feast, in their order; the
# headings, each without the colon and line end, for awk.
(IFS=,; echo "year,${dialogue_feasts[*]}")
headings=$(IFS=$'\t'; echo "${dialogue_headings[*]}")
years | while read -r year; do
  if [ "$year" -le 0 ]; then
    printf '%s%*s\n' "$year" "${#dialogue_headings[@]}" '' | tr ' ' ','  # nothing but the next prompt
    continue
  fi
  printf '%s\n0\n' "$year" | "$program" | tr -d '\r' | awk -v year="$year" -v headings="$headings" '
    BEGIN { count = split(headings, heading, "\t"); for (n = 1; n <= count; n++) known[heading[n]] = 1 }
    $0 in known { current = $0; next }
    current != "" { date[current] = $0; current = "" }
    END { line = year; for (n = 1; n <= count; n++) line = line "," date[heading[n]]; print line }'
done
