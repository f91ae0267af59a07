#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A profile is checked as the build is configured: a CANNOT word that names no
# ability, a hardening measure the compiler refuses and a LINK flag the linker
# refuses each stop the configure with a message that names it; and a LINK
# changed in a configured folder reaches the program's link line at the next
# configure, with no --fresh.
# Usage: profile_test.sh SOURCE_DIR CXX
set -euo pipefail
source=$1
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {  # folder, facts...
  local folder=$1; shift
  local IFS=';'
  cmake -S "$source" -B "$work/$folder" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER="$cxx" -DFEASTDATES_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source/tests/profile/fixture.cmake" -DFIXTURE_FACTS="$*" > "$work/$folder.log" 2>&1
}

refused() {  # what the message must say, facts...
  local says=$1; shift
  if configure refused "$@"; then
    echo "configured with: $*" >&2
    exit 1
  fi
  # CMake wraps a message's lines: the words are compared as one line.
  if ! tr -s ' \n' '  ' < "$work/refused.log" | grep -q -- "$says"; then
    echo "the configure with $* stopped without saying '$says':" >&2
    cat "$work/refused.log" >&2
    exit 1
  fi
  rm -rf "$work/refused"
  echo "stopped: $*"
}

refused "CANNOT pyt: no such ability" CANNOT pyt "a typo of pty"
refused "the toolchain refuses -mbranch-protection=standard" HARDENING branch-protection
refused "is refused by the linker" LINK -Wl,--no-such-option-of-any-linker

# The link line follows the profile's LINK from one configure to the next.
configure linked LINK -Wl,-z,noexecstack
if ! grep -q -- "-Wl,-z,noexecstack" "$work/linked/CMakeFiles/feastdates.dir/link.txt"; then
  echo "the profile's LINK is not on the program's link line:" >&2
  cat "$work/linked/CMakeFiles/feastdates.dir/link.txt" >&2
  exit 1
fi
configure linked LINK -Wl,-z,nodlopen
if grep -q -- "-Wl,-z,noexecstack" "$work/linked/CMakeFiles/feastdates.dir/link.txt" ||
   ! grep -q -- "-Wl,-z,nodlopen" "$work/linked/CMakeFiles/feastdates.dir/link.txt"; then
  echo "the link line did not follow LINK:" >&2
  cat "$work/linked/CMakeFiles/feastdates.dir/link.txt" >&2
  exit 1
fi
echo "the link line follows LINK"
