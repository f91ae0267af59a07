#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's first command, on a copy of the source tree, as on a machine
# with a compiler and CMake and no test tools: GoogleTest is hidden from
# CMake.  The release preset must configure without it and without a
# warning, leave the tests out by itself, and the program preset must build
# a program that answers.  (scripts/install-deps, the command's first step,
# installs nothing where cmake, make and clang are there.)  Then the
# README's install into a prefix and its uninstall steps, run as written
# (without sudo, in a scratch prefix for /usr/local): nothing is left of
# what cmake --install made.  Then the README's packaging command,
# `scripts/package`, made the two packages with dpkg-buildpackage, with the
# jobs that CMAKE_BUILD_PARALLEL_LEVEL names.
# Usage: first_command_test.sh WHERE  (tree_copy.sh names its copy there, packaged with 3 jobs)
set -euo pipefail
# shellcheck source=support/dialogue.sh
. "$(dirname "$0")/support/dialogue.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$(cat "$1")"
rm -rf build/release
cmake --preset release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON > configure.log 2>&1
grep -q 'building the program alone' configure.log
if grep -q -i 'warning' configure.log; then cat configure.log; exit 1; fi
cmake --build --preset program -j 4 > build.log 2>&1
[ ! -e build/release/tests ]
printf '2024\n0\n' | build/release/feastdates > transcript
dialogue_transcript expected 2024
printf '%s' "$expected" > expected
same_bytes "the answer to 2024" expected transcript

prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/share/man"  # what a fresh Debian has of /usr/local
install=$(sed -n 's/^    sudo \(cmake --install build\/release --prefix\) \/usr\/local$/\1/p' README.md)
[ -n "$install" ] || { echo "the README gives no cmake --install into /usr/local"; exit 1; }
$install "$prefix" > install.log
[ -x "$prefix/bin/feastdates" ] && [ -f "$prefix/share/man/man1/feastdates.1.gz" ]
sed -n '/^    xargs -d .* < build\/release\/install_manifest.txt$/,/^$/p' README.md | sed 's/^    //; s/sudo //g' |
  sed "s|/usr/local|$prefix|g" > uninstall.sh
[ "$(grep -c . uninstall.sh)" -ge 2 ] || { echo "the README's uninstall is not two commands: $(cat uninstall.sh)"; exit 1; }
sh -e uninstall.sh
left=$(find "$prefix" -mindepth 1 -not -path "$prefix/bin" -not -path "$prefix/share" -not -path "$prefix/share/man")
[ -z "$left" ] || { echo "left behind by the README's uninstall: $left"; exit 1; }

ls build/package/feastdates_*.deb build/package/feastdates-dbgsym_*.deb > /dev/null
grep -q -e '-j3\b' build/package/build.log || { echo "scripts/package built with other than 3 jobs"; exit 1; }
echo "first command ok"
