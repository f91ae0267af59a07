#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The copy of the source tree that first_command and without_benchmark
# share, made once for both: the tree as a fresh clone has it (no build, no
# npm install), in a new folder outside any git checkout (as a user's clone
# is its own), whose path is written to the file WHERE; then the README's
# packaging command run once in it, `scripts/package`, with
# CMAKE_BUILD_PARALLEL_LEVEL=3 (first_command reads its jobs,
# without_benchmark what it built).
# With --remove, the folder that WHERE names is removed, and WHERE.
# Usage: tree_copy.sh SOURCE_DIR WHERE | tree_copy.sh --remove WHERE
set -euo pipefail
if [ "$1" = --remove ]; then
  [ ! -s "$2" ] || rm -rf "$(cat "$2")"
  rm -f "$2"
  exit 0
fi
[ ! -s "$2" ] || rm -rf "$(cat "$2")"
copy=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-tree.XXXXXX")
echo "$copy" > "$2"
tar -C "$1" --exclude=./build --exclude=./.git --exclude=./node_modules \
  --exclude=./tests/wasi/lowest-node/node_modules -cf - . | tar -C "$copy" -xf -
cd "$copy"
CMAKE_BUILD_PARALLEL_LEVEL=3 scripts/package > package.log 2>&1 || { cat package.log; exit 1; }
echo "the tree copied to $copy, packaged: $(cd build/package && echo *.deb)"
