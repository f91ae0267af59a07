#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of one commit are the same bytes: each named preset's program
# build (the <preset>-program build preset) from two copies of the tree in
# folders of other lengths, with another umask, locale and time zone, and
# three days later by the clock (faketime), makes each of its artifacts byte
# for byte the same.  The artifacts are what the build makes to ship,
# whichever it makes: the program, its man page, the .COM and its disk
# image, the WebAssembly module, the npm tarball, the web page's folder.
# Usage: same_bytes_test.sh SOURCE_DIR PRESET...
set -euo pipefail
source_dir=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=$work/a
second=$work/a-folder-of-another-length
for copy in "$first" "$second"; do
  mkdir -p "$copy"
  tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
done

# Both copies build at once, each preset in turn.
build() {
  local copy=$1
  shift
  cd "$copy"
  for preset in "$@"; do
    "${clock[@]}" cmake --preset "$preset" > "configure-$preset.log" 2>&1 &&
      "${clock[@]}" cmake --build --preset "$preset-program" -j 2 > "build-$preset.log" 2>&1 ||
      { cat "configure-$preset.log" "build-$preset.log" 2>/dev/null; return 1; }
  done
}
(umask 022 && export LC_ALL=C TZ=UTC && clock=() && build "$first" "$@") &
one=$!
(umask 002 && export LC_ALL=C.UTF-8 TZ=Asia/Tokyo && clock=(faketime -f +3d) && build "$second" "$@") &
two=$!
status=0
wait "$one" || status=1
wait "$two" || status=1
[ "$status" -eq 0 ] || exit 1

differ=0
for preset in "$@"; do
  cd "$first/build/$preset"
  mapfile -t artifacts < <(find . -maxdepth 1 \( -name feastdates -o -name feastdates.exe -o -name feastdates.wasm \
    -o -name feastdates.1.gz -o -name '*.COM' -o -name '*.img' -o -name 'feastdates-*.tgz' \) -type f | sort
    [ ! -d web ] || find web -type f | sort)
  [ ${#artifacts[@]} -gt 0 ] || { echo "$preset: no artifact found in build/$preset"; exit 1; }
  for artifact in "${artifacts[@]}"; do
    artifact=${artifact#./}
    if cmp -s "$artifact" "$second/build/$preset/$artifact"; then
      echo "$preset: $artifact: the same"
    else
      echo "$preset: $artifact: differs"
      cmp "$artifact" "$second/build/$preset/$artifact" || true
      differ=1
    fi
  done
done
exit "$differ"
