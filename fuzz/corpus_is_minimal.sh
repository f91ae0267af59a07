#!/bin/sh
# SPDX-License-Identifier: MIT
# Whether a corpus is minimal: merged into an empty folder
# (doc/fuzzing.md), it keeps every one of its files.
#   corpus_is_minimal.sh <fuzzer> <corpus> <folder>
set -eu
fuzzer=$1 corpus=$2 folder=$3
rm -rf "$folder"
mkdir -p "$folder"
"$fuzzer" -merge=1 "$folder" "$corpus" > "$folder.log" 2>&1 || { cat "$folder.log"; exit 1; }
kept=$(ls "$folder" | wc -l)
all=$(ls "$corpus" | wc -l)
echo "$corpus: a merge keeps $kept of its $all files"
[ "$kept" -eq "$all" ] || {
  echo "not minimal: merge it into an empty folder and put the folder in its place (doc/fuzzing.md)"
  exit 1
}
