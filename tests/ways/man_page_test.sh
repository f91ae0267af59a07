#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man page that a build installs describes that build: for the year its
# DIAGNOSTICS name, the program writes the very report the page shows, the
# page's addr2line command is given that report's first location, and the
# line the page names is the one addr2line makes of it, by the page's rule
# (the first line printed outside src/base/), in the code the page quotes.
#   man_page_test.sh PROGRAM PAGE.gz ADDR2LINE SOURCE_DIR [EMULATOR...]
# PROGRAM is run behind EMULATOR, if given.  A page installed as written
# (a cross build's, which cannot run its program) names the release build
# its figures come from: with FEASTDATES_PAGE_AS_WRITTEN=1 the page must be
# doc/feastdates.1 itself, and is checked no further here.
set -euo pipefail
program=$1 page=$2 addr2line=$3 source_dir=$4
shift 4
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zcat "$page" > "$work/page"
if [ "${FEASTDATES_PAGE_AS_WRITTEN:-}" = 1 ]; then
  cmp "$work/page" "$source_dir/doc/feastdates.1"
  grep -q '^For the year [0-9]*, the release build made with ' "$work/page"
  echo "ok: the page is doc/feastdates.1, which names the build its figures come from"
  exit 0
fi

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
year=$(sed -n 's/^For the year \([0-9]*\), this build of the program (.*) writes:$/\1/p' "$work/page")
[ -n "$year" ] || { echo "FAIL: the page names no year of this build's report" >&2; exit 1; }
# The report shown, between .nf and .fi after that sentence.
sed -n '/^For the year [0-9]*, this build/,/^\.fi$/p' "$work/page" | sed -n '/^\.nf$/,/^\.fi$/p' | sed '1d;$d' \
  > "$work/shown"
status=0
printf '%s\n' "$year" | "${emulator[@]}" "$program" > "$work/output" || status=$?
tr -d '\r' < "$work/output" | sed -n '/^Runtime error/,$p' > "$work/written"
cmp -s "$work/shown" "$work/written" ||
  fail "the page shows $(od -An -c "$work/shown" | head -c 300), the program writes $(od -An -c "$work/written" | head -c 300)"
number=$(sed -n 's/^Runtime error \([0-9]*\) at .*/\1/p' "$work/written")
[ "$status" = "$number" ] || fail "status $status after the report of error $number"
location=$(sed -n 's/^Runtime error [0-9]* at \(0x[0-9A-F]\{8\}\)$/\1/p' "$work/written")
[ -n "$location" ] || fail "no location in the report"

# The page's addr2line command, as the page sets it, and its answer.
command=$(sed -n 's/^\.B "\(addr2line .*\)"$/\1/p' "$work/page" | sed 's/\\-/-/g')
[[ $command == "addr2line -i -e \$(command -v feastdates) $location" ]] ||
  fail "the page's addr2line command is '$command', not for $location"
line=$("$addr2line" -i -e "$program" "$location" | grep -v '^src/base/' | head -n 1 | sed 's/ .*//')
named=$(sed -n 's/.*here \(src\/[^ ,]*:[0-9]*\),.*/\1/p' "$work/page")
[ "$line" = "$named" ] || fail "the page names $named, addr2line gives $line for $location"
# The code the page says that line holds.
code=$(sed -n '/here src\//,$p' "$work/page" | sed -n 's/^.RB \\(lq "\(.*\)" \\(rq$/\1/p' | head -n 1)
[ -n "$code" ] || fail "the page quotes no code of the line"
file=${line%:*}
sed -n "${line##*:}p" "$source_dir/$file" | grep -q -F -- "$code" || fail "$line does not hold '$code'"
[ $failed -eq 0 ] && echo "ok: the page shows this build's report for $year, its location $location and $line"
exit $failed
