#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Part of the Windows suite, run by a ctest with TMPDIR set, as a user's
# shell may have it: the server that the set-up before the tests starts and
# the one every test's program talks to are one server for the prefix,
# whatever TMPDIR is.  wine finds its server through a folder in TMPDIR, and
# the end-to-end tests start the program with the shell's few variables
# alone; the runner names the folder, so that neither depends on TMPDIR.
# Usage: any_tmpdir_test.sh BUILD_DIR PREFIX TESTS
set -euo pipefail
build=$1
prefix=$2
tests=$3
tmpdir=$(mktemp -d)
trap 'rm -rf "$tmpdir"' EXIT

# The wine servers of this prefix, by their environment.
servers() {
  local pid
  for pid in $(pgrep -x wineserver64 || true); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && echo "$pid"
  done
}

TMPDIR=$tmpdir ctest --test-dir "$build" -R "$tests" --output-on-failure > "$tmpdir/log" 2>&1 || {
  cat "$tmpdir/log"
  echo "FAILED: the tests with TMPDIR set" >&2
  exit 1
}
grep -q "tests passed" "$tmpdir/log"
count=$(servers | wc -l)
[ "$count" -eq 1 ] || { echo "FAILED: $count wine servers for the prefix, not one" >&2; exit 1; }
if compgen -G "$tmpdir/wine-*" > /dev/null; then
  echo "FAILED: a wine server's folder in TMPDIR: $(ls -d "$tmpdir"/wine-*)" >&2
  exit 1
fi
grep "tests passed" "$tmpdir/log"
