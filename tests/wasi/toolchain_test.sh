#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The WebAssembly build depends on nothing but its toolchain file's tools and
# libraries:
#   - a header that wasi-libc lacks (dlfcn.h) is missing, not taken from the
#     build machine's glibc;
#   - with a wasm-opt first on PATH, which clang would run on the linked
#     module, the module comes out the same bytes (a wasm-opt that is run
#     fails the build): the build runs binaryen's own wasm-opt, the one its
#     configuration found, by its full path, and clang none.
# Usage: toolchain_test.sh SOURCE_DIR MODULE
set -euo pipefail
source_dir=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

printf '#include <dlfcn.h>\n' > "$work/probe.cpp"
printf 'cmake_minimum_required(VERSION 3.25)\ninclude(%s/cmake/wasi.cmake)\nmessage("${CMAKE_CXX_FLAGS_INIT}")\n' "$source_dir" > "$work/flags.cmake"
flags=$(cmake -P "$work/flags.cmake" 2>&1)
# shellcheck disable=SC2086  # the flags are words
if clang++-14 --target=wasm32-unknown-wasi $flags -fsyntax-only "$work/probe.cpp" 2> "$work/errors"; then
  echo "FAILED: dlfcn.h was found: the search path reaches beyond wasi-libc and libc++"
  status=1
fi
grep -q "'dlfcn.h' file not found" "$work/errors" || { echo "FAILED: $(cat "$work/errors")"; status=1; }

wasm_opt=$(command -v wasm-opt) || { echo "FAILED: no wasm-opt (binaryen) is installed"; exit 1; }
mkdir "$work/bin"
printf '#!/bin/sh\necho "wasm-opt was run: $*" >&2\nexit 1\n' > "$work/bin/wasm-opt"
chmod +x "$work/bin/wasm-opt"
# The same tree, configured in a folder of the test's own, as the preset does.
PATH="$work/bin:$PATH" cmake -S "$source_dir" -B "$work/build" --toolchain "$source_dir/cmake/wasi.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEASTDATES_WERROR=ON -DFEASTDATES_TESTS=OFF -DFEASTDATES_WASM_OPT="$wasm_opt" \
  > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
PATH="$work/bin:$PATH" cmake --build "$work/build" --target feastdates -j 4 > "$work/build.log" 2>&1 ||
  { echo "FAILED: the build with a wasm-opt on PATH:"; tail -20 "$work/build.log"; exit 1; }
# The build folder's path is mapped out of the debug information, so the
# whole module compares.
cmp "$work/build/feastdates.wasm" "$module" || { echo "FAILED: the module differs with a wasm-opt on PATH"; status=1; }
exit $status
