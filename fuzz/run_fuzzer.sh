#!/bin/sh
# SPDX-License-Identifier: MIT
# Fuzzes one target for a bounded time on its corpus:
#   run_fuzzer.sh <fuzzer> <seconds> <corpus> <folder>
# The inputs it finds go to <folder>/found, never into the corpus (see
# doc/fuzzing.md for adding them); an input that makes the target fail
# is written to <folder>/crash-<sha1>, which this names, and the run fails.
set -u
fuzzer=$1 seconds=$2 corpus=$3 folder=$4
rm -rf "$folder"
mkdir -p "$folder/found"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$folder/" "$folder/found" "$corpus" || status=$?
for reproducer in "$folder"/crash-* "$folder"/leak-* "$folder"/timeout-* "$folder"/oom-*; do
  [ -e "$reproducer" ] || continue
  echo "reproducer: $reproducer"
  echo "  replay it: $fuzzer $reproducer"
  [ "$status" -ne 0 ] || status=1
done
exit "$status"
