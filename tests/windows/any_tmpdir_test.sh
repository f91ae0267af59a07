#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Part of the Windows suite with TMPDIR set, as a user's shell may have it:
# the set-up that ctest runs before the tests, end-to-end tests, which start
# the program with the shell's few variables alone, and unit tests, started
# with all of this environment.  The server that the set-up starts and the
# one every program talks to must be one server for the prefix, whatever
# TMPDIR is: wine finds its server through a folder in TMPDIR, and the
# runner names that folder itself.
# Usage: any_tmpdir_test.sh PREFIX BEFORE_TESTS E2E_DRIVER UNIT_TESTS RUNNER...
set -euo pipefail
prefix=$1
before_tests=$2
driver=$3
unit_tests=$4
shift 4
tmpdir=$(mktemp -d)
trap 'rm -rf "$tmpdir"' EXIT
export TMPDIR=$tmpdir

# The wine servers of this prefix, by their environment.
servers() {
  local pid
  for pid in $(pgrep -x wineserver64 || true); do
    if tr '\0' '\n' 2>/dev/null < "/proc/$pid/environ" | grep -qxF "WINEPREFIX=$prefix"; then
      echo "$pid"
    fi
  done
}

cmake -P "$before_tests"
"$driver" --gtest_brief=1 --gtest_filter='Dialogue/*:Reads/*:SystemRequests.*'
"$@" "$unit_tests" --gtest_brief=1 --gtest_filter='Accepted/ConvertTokenTest.*'
count=$(servers | wc -l)
[ "$count" -eq 1 ] || { echo "FAILED: $count wine servers for the prefix, not one" >&2; exit 1; }
if compgen -G "$tmpdir/wine-*" > /dev/null; then
  echo "FAILED: a wine server's folder in TMPDIR: $(ls -d "$tmpdir"/wine-*)" >&2
  exit 1
fi
echo "one wine server for the prefix"
