#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A machine with GoogleTest and without Google Benchmark, on a copy of the
# source tree with Benchmark hidden from CMake: the release preset must
# configure the tests, leave the benchmarks out with one line that says why
# and no warning, and build the program.  Packaging built the program and
# its man page alone: a .deb, and not one test built or run.
# Usage: without_benchmark_test.sh WHERE  (tree_copy.sh names its copy there, packaged)
set -euo pipefail
# shellcheck source=support/dialogue.sh
. "$(dirname "$0")/support/dialogue.sh"
cd "$(cat "$1")"
rm -rf build/release
cmake --preset release -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > configure.log 2>&1 || { cat configure.log; exit 1; }
[ "$(grep -c 'Google Benchmark is not installed: the benchmarks are left out' configure.log)" -eq 1 ] ||
  { cat configure.log; exit 1; }
if grep -q -i 'warning' configure.log; then cat configure.log; exit 1; fi
[ -e build/release/tests/Makefile ] && [ ! -e build/release/bench ]
cmake --build --preset program -j 4 > build.log 2>&1
printf '2024\n0\n' | build/release/feastdates > transcript
dialogue_transcript expected 2024
printf '%s' "$expected" > expected
same_bytes "the answer to 2024" expected transcript
ls build/package/feastdates_*.deb build/package/feastdates-dbgsym_*.deb > /dev/null
if grep -E 'Linking CXX executable .*_tests|ctest' build/package/build.log; then echo "packaging built or ran tests" >&2; exit 1; fi
echo "without benchmark ok"
