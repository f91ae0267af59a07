#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb and its -dbgsym .ddeb and looks at them as Debian would:
# what they hold, what the package depends on, what lintian says of it, that
# its program is stripped and runs, and that the debug-symbols package, found
# by the program's build-id, turns an installed program's error location into
# its source line.  Then packaging without dpkg-dev must stop, not make a
# package without Depends.  Unpacks into temporary roots; installs nothing.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR RELEASE_DATE
#   (RELEASE_DATE: the date of CHANGELOG.md's newest release, YYYY-MM-DD)
set -euo pipefail
source_dir=$1
build=$2
release_date=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/feastdates_*.deb)
ddeb=$(ls "$work"/out/feastdates-dbgsym_*.ddeb)

dpkg-deb --contents "$deb" | awk '{ print $1, $2, $NF }' > "$work/contents"
for file in usr/bin/feastdates usr/share/man/man1/feastdates.1.gz usr/share/doc/feastdates/copyright \
  usr/share/doc/feastdates/changelog.gz usr/share/lintian/overrides/feastdates; do
  grep -q " \./$file\$" "$work/contents" || fail "no /$file"
done
# Every entry root's, files 0644, the program and directories 0755.
awk '$2 != "root/root" || ($1 !~ /^d/ && $1 != "-rw-r--r--" && $3 != "./usr/bin/feastdates") { exit 1 }' \
  "$work/contents" || { cat "$work/contents"; fail "an entry with another owner or mode"; }
dpkg-deb --field "$deb" Depends | grep -q '^libc6 (>= ' || fail "Depends names no libc6"
# Dated by the source's last commit, where the source is a git checkout.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  date=$(date -u -d "@$(git -C "$source_dir" log -1 --format=%ct)" '+%Y-%m-%d %H:%M')
  dpkg-deb --contents "$deb" | grep -v -q -F "$date" && fail "an entry not dated $date, the last commit"
fi

if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic "$deb" "$ddeb" > "$work/lintian" 2>&1 || true
  if grep -E '^(E|W):|^[A-Z]: [^ ]+: hardening-' "$work/lintian"; then fail "lintian"; fi
fi

root=$work/root
dpkg-deb --extract "$deb" "$root"
dpkg-deb --extract "$ddeb" "$root"
program=$root/usr/bin/feastdates

# The copyright file: DEP-5, and the license paragraph is LICENSE itself.
copyright=$root/usr/share/doc/feastdates/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "copyright is not machine-readable"
grep -q '^Copyright: 2026 The feastdates developers$' "$copyright" || fail "copyright names no holder"
awk 'text { sub(/^ /, ""); sub(/^\.$/, ""); print } /^License: Expat$/ && ++n == 2 { text = 1 }' "$copyright" > "$work/license"
tail -n +3 "$source_dir/LICENSE" | cmp - "$work/license" || fail "the copyright's license is not LICENSE"
# The changelog: gzip -9 -n (no name, no time stamp), a Debian changelog
# whose newest entry is this version.
changelog=$root/usr/share/doc/feastdates/changelog.gz
[ "$(od -A n -t x1 -j 3 -N 5 "$changelog" | tr -d ' ')" = 0000000000 ] || fail "changelog.gz keeps a name or a time"
gzip -t "$changelog"
version=$(dpkg-deb --field "$deb" Version)
zcat "$changelog" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog's newest entry is not $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" = "$(LC_ALL=C date -u -d "$release_date" '+%a, %d %b %Y %T +0000')" ] ||
  fail "the changelog's date is not CHANGELOG.md's"

# The installed program: stripped, and answering.
readelf -S -W "$program" > "$work/sections"
grep -E -q ' \.(symtab|debug_[a-z]+|comment) ' "$work/sections" && fail "the installed program is not stripped"
printf '2000\n0\n' | "$program" > "$work/transcript"
printf 'Year (0 to quit) = \r\nOrthodox:\r\n30 of April\r\n\r\nCatholic:\r\n23 of April\r\n\r\nJewish:\r\n20 of April\r\n\r\nYear (0 to quit) = ' |
  cmp - "$work/transcript"
if command -v man >/dev/null; then
  man -l "$root/usr/share/man/man1/feastdates.1.gz" 2>/dev/null | grep -q 'Runtime error 215' || fail "man page"
fi

# The debug symbols: under the program's build-id, as the -dbgsym package
# declares.  Stripping moved nothing: the installed program reports the
# location the built one does, and the .debug file resolves it to the check
# of the addition of 17.  addr2line looks for the file itself, by build-id,
# under /usr/lib/debug; in this scratch root it is named.
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
[ "$(dpkg-deb --field "$ddeb" Build-Ids)" = "$build_id" ] || fail "the -dbgsym package declares another build-id"
debug=$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$debug" ] || fail "no $debug"
# Each package's md5sums name its files, relative to the root, and match them.
for package in "$deb" "$ddeb"; do
  dpkg-deb --ctrl-tarfile "$package" | tar -xO ./md5sums > "$work/md5sums"
  (cd "$root" && md5sum --quiet -c "$work/md5sums") || fail "the md5sums of $(basename "$package")"
  [ "$(wc -l < "$work/md5sums")" -eq "$(dpkg-deb --contents "$package" | grep -c '^-')" ] ||
    fail "the md5sums of $(basename "$package") miss a file"
done
location() { # the first location of the report for the year 178953210, if the program ends with 215
  local status=0
  printf '178953210\n' | "$1" > "$work/report" || status=$?
  [ $status -eq 215 ] && sed -n 's/^Runtime error 215 at 0x\([0-9A-F]*\)\r$/\1/p' "$work/report"
}
at=$(location "$program")
[ -n "$at" ] && [ "$at" = "$(location "$build/feastdates")" ] || fail "the installed program reports ${at:-nothing}"
[ "$(addr2line -e "$program" "0x$at")" = "??:0" ] || fail "the stripped program resolves on its own"
# A clang build names the check's line first; a g++ build names the helper's
# first and the calculator's further down the inlined-by chain (-i).
line=""
while read -r entry; do
  if [[ $entry =~ ^(src/feasts/passover_formula\.h:([0-9]+)) ]] &&
    sed -n "${BASH_REMATCH[2]}p" "$source_dir/src/feasts/passover_formula.h" | grep -q -F '+ 17'; then
    line=${BASH_REMATCH[1]}
    break
  fi
done < <(addr2line -i -e "$debug" "0x$at")
[ -n "$line" ] || fail "addr2line names no line of src/feasts/passover_formula.h with + 17: $(addr2line -i -e "$debug" "0x$at")"

# Without dpkg-dev: dpkg-shlibdeps hidden behind a file that is not a
# program, in a mount namespace of this test's own.
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  shlibdeps=$(command -v dpkg-shlibdeps)
  : > "$work/not-a-program"
  if unshare --mount --propagation private sh -c "mount --bind '$work/not-a-program' '$shlibdeps' &&
       cd '$build' && cpack -G DEB -B '$work/without'" > "$work/without.log" 2>&1; then
    fail "cpack made a package without dpkg-shlibdeps"
  fi
  grep -q 'dpkg-shlibdeps is not installed (Debian package dpkg-dev)' "$work/without.log" ||
    { cat "$work/without.log"; fail "no word of the missing dpkg-dev"; }
  ls "$work"/without/*.deb >/dev/null 2>&1 && fail "a package was made without dpkg-shlibdeps"
fi
echo "package ok: $(basename "$deb") $(basename "$ddeb"), build-id $build_id, 0x$at is $line"
