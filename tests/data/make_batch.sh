#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerates batch_across_int32.csv: the date lines that the x86-64 release
# build writes for years spread over the whole 32-bit range, against which
# every other target's build is compared.  The years: steps of 2^22 from
# -2147483648 (with 2^22 - 1 added from the first positive one on, so that
# the steps do not all share their low bits; past the overflow every 16th),
# 1900-2099, and the years where the rules change course.  For a year from 178953210 on only the Orthodox
# and Catholic lines are written before the overflow stops the program; for
# a negative year nothing is, but the next prompt.
#   tests/data/make_batch.sh build/release/feastdates > tests/data/batch_across_int32.csv
set -eu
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
echo "year,orthodox,catholic,jewish"
years | while read -r year; do
  if [ "$year" -le 0 ]; then
    echo "$year,,,"  # nothing but the next prompt
    continue
  fi
  printf '%s\n0\n' "$year" | "$program" | tr -d '\r' | awk -v year="$year" '
    /^(Orthodox|Catholic|Jewish):$/ { heading = $0; next }
    heading != "" { date[heading] = $0; heading = "" }
    END { printf "%s,%s,%s,%s\n", year, date["Orthodox:"], date["Catholic:"], date["Jewish:"] }'
done
