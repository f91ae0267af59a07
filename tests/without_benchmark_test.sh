#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A machine with GoogleTest and without Google Benchmark, on a copy of the
# source tree with Benchmark hidden from CMake: the release preset must
# configure the tests and leave the benchmarks out with one line that says
# why and no warning.  (That the program preset then builds a program that
# answers, first_command proves on the same copy, and ways_in on a machine
# that has nothing.)  Packaging built the program and its man page alone: a
# .deb, and not one test built or run.
# Usage: without_benchmark_test.sh WHERE  (tree_copy.sh names its copy there, packaged)
set -euo pipefail
cd "$(cat "$1")"
# A folder of its own, beside first_command's build/release.
build=build/without-benchmark
rm -rf "$build"
cmake --preset release -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$build.log" 2>&1 ||
  { cat "$build.log"; exit 1; }
[ "$(grep -c 'Google Benchmark is not installed: the benchmarks are left out' "$build.log")" -eq 1 ] ||
  { cat "$build.log"; exit 1; }
if grep -q -i 'warning' "$build.log"; then cat "$build.log"; exit 1; fi
[ -e "$build/tests/Makefile" ] && [ ! -e "$build/bench" ]
ls build/package/feastdates_*.deb build/package/feastdates-dbgsym_*.deb > /dev/null
if grep -E 'Linking CXX executable .*_tests|ctest' build/package/build.log; then echo "packaging built or ran tests" >&2; exit 1; fi
rm -rf "$build" "$build.log"
echo "without benchmark ok"
