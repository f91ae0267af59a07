#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same bytes from every build: the tree copied to two folders of
# different names and depths, built once with the release preset's build
# folder inside the copy and once with a build folder outside it, gives the
# same program (so the same build-id and the same error locations) and the
# same two packages.  Lean: the program and its man page, no tests.  The
# copies have no git history, so the packages are dated by CHANGELOG.md.
# Usage: reproducible_test.sh SOURCE_DIR VERSION ARCHITECTURE RELEASE_DATE
#   (the project's version, the Debian architecture the packages are for, and
#   the date of CHANGELOG.md's newest release, YYYY-MM-DD)
set -euo pipefail
version=$2
architecture=$3
release_date=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible: $*" >&2; exit 1; }
one=$work/one
two=$work/a/much/longer/path/to/another-checkout
mkdir -p "$one" "$two"
for copy in "$one" "$two"; do
  tar -C "$1" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
done

# The first as a user builds it; the second configured by hand, as the
# release preset does, into a folder beside the copy.
(cd "$one" && cmake --preset release -DFEASTDATES_TESTS=OFF > configure.log 2>&1 &&
  cmake --build --preset program -j 4 > build.log 2>&1) || { cat "$one"/*.log; fail "the first build failed"; }
out_one=$one/build/release
out_two=$work/b-build
cmake -S "$two" -B "$out_two" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEASTDATES_WERROR=ON \
  -DFEASTDATES_TESTS=OFF > "$work/configure.log" 2>&1 &&
  cmake --build "$out_two" --target feastdates man_page -j 4 > "$work/build.log" 2>&1 ||
  { cat "$work"/*.log; fail "the second build failed"; }

cmp "$out_one/feastdates" "$out_two/feastdates" || fail "two builds of one tree made different programs"
for place in "$one" "$two" "$out_two" "$work"; do
  if grep -q -a -F "$place" "$out_one/feastdates" "$out_two/feastdates"; then fail "a program holds the path $place"; fi
done
# A second's wait, so that a time stamp taken from the clock would differ.
sleep 1
for out in "$out_one" "$out_two"; do
  (cd "$out" && cpack -G DEB -B "$out/packages" > cpack.log 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
done
for package in "feastdates_${version}_$architecture.deb" "feastdates-dbgsym_${version}_$architecture.ddeb"; do
  cmp "$out_one/packages/$package" "$out_two/packages/$package" || fail "two packagings made different $package"
done
# Dated by the newest release of CHANGELOG.md, at midnight UTC.
dpkg-deb --contents "$out_one/packages/feastdates_${version}_$architecture.deb" | grep -v -q " $release_date 00:00 " &&
  fail "an entry not dated by CHANGELOG.md"
echo "reproducible ok: $(readelf -n "$out_one/feastdates" | sed -n 's/^ *Build ID: /build-id /p')"
