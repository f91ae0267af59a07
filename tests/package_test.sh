#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb and looks at it as a fresh machine would: what it holds,
# what it depends on, and whether the program it carries runs and its man
# page reads.  Unpacks into a temporary root; installs nothing.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/feastdates_*.deb)

dpkg-deb --contents "$deb" > "$work/contents"
grep -q ' ./usr/bin/feastdates$' "$work/contents"
grep -q ' ./usr/share/man/man1/feastdates.1.gz$' "$work/contents"
dpkg-deb --field "$deb" Depends | grep -q 'libc6'

dpkg-deb --extract "$deb" "$work/root"
printf '2000\n0\n' | "$work/root/usr/bin/feastdates" > "$work/transcript"
printf 'Year (0 to quit) = \r\nOrthodox:\r\n30 of April\r\n\r\nCatholic:\r\n23 of April\r\n\r\nJewish:\r\n20 of April\r\n\r\nYear (0 to quit) = ' |
  cmp - "$work/transcript"
if command -v man >/dev/null; then
  man -l "$work/root/usr/share/man/man1/feastdates.1.gz" 2>/dev/null | grep -q 'Runtime error 215'
fi
echo "package ok: $(basename "$deb")"
