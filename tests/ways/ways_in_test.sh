#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each way in that the README offers, on a machine where nothing has been
# installed yet: the README's command that installs one target's packages
# and builds its program (`scripts/install-deps TARGET && cmake --preset
# PRESET && cmake --build --preset ...`), run as written, from a copy of the
# tree, in a chroot of the apt variant (the essential packages and apt
# alone, scripts/debian-chroot apt) that holds that target's packages and
# nothing else (chroot.sh's kept chroots, made by the same command each time
# its list of packages changes), so that the command's install-deps must find
# them all and install nothing.  Then the program answers a year as the
# README runs it, no test tool is installed, no test was configured or
# built, and configuring printed nothing meant for the project's developers.
# The ways run side by side, each in a chroot of its own.  What the README
# does after each command (the npm package beside the Debian package among
# it), the documents test runs.
#   ways_in_test.sh SOURCE_DIR [PRESET...]
# Without presets, every way in that the README gives.
# No way in takes anything from npm's registry (the page is the tree's own
# files, the npm package has no dependencies), so the chroot's npm runs
# offline, on a cache of its own.
set -euo pipefail
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
source_dir=$(cd "$1" && pwd)
shift
readme=$source_dir/README.md
# shellcheck source=tests/ways/chroot.sh
source "$(dirname "$0")/chroot.sh"
chroot_init "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README's commands: 4-space indented, one target's packages and build.
pattern='^    (scripts/install-deps( [a-z0-9]+)? && cmake --preset ([a-z0-9]+) && cmake --build --preset [a-z0-9-]+( -j "\$\(nproc\)")?)( &&.*)?$'
declare -A command_of target_of
while IFS= read -r line; do
  if [[ $line =~ $pattern ]]; then
    command_of[${BASH_REMATCH[3]}]=${BASH_REMATCH[1]}
    target=${BASH_REMATCH[2]# }
    target_of[${BASH_REMATCH[3]}]=${target:-native}
  fi
done < "$readme"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=("${!command_of[@]}")
[ ${#presets[@]} -gt 0 ] || { echo "FAIL: README.md gives no way in" >&2; exit 1; }

# The program, and what the README runs it with, for each preset.
declare -A run_of=(
  [release]='build/release/feastdates'
  [i686]='build/i686/feastdates'
  [dos]='scripts/dosbox-run build/dos/FEASTDAT.COM'
  [windows]='env WINEPREFIX="$HOME/.feastdates-wine" WINEDEBUG=-all /usr/lib/wine/wine64 build/windows/feastdates.exe'
  [wasi]='feastdates'
)
# What the README does before, where it does something.
declare -A setup_of=(
  [wasi]='npm install -g build/wasi/feastdates-1.0.0.tgz'
)
# The answer to 2024, as a format of printf's for the chroot's script.
dialogue_transcript expected 2024
expected=${expected//$'\r'/\\r}
expected=${expected//$'\n'/\\n}
# What the tests need and the program does not.
test_tools='googletest libgtest-dev libgmock-dev strace valgrind chromium firefox-esr webkit2gtk-driver xvfb xdotool wabt'

# The tree as a fresh clone has it: no build, no npm install.
chroot_fresh_tree "$work/tree"

# way PRESET: the README's way in to PRESET, in a chroot of its own.
way() {
  local preset=$1 command run root start=$SECONDS
  command=${command_of[$preset]:-}
  [ -n "$command" ] || { echo "FAIL: README.md gives no way in for $preset"; return 1; }
  run=${run_of[$preset]:-}
  # A qemu-user Linux target runs behind qemu on the cross C library, as
  # the README shows for one of them.
  if [ -z "$run" ]; then
    run=$(sed -n "s|^    \(qemu-[a-z0-9]* -L /usr/[a-z0-9_-]* build/$preset/feastdates\)\$|\1|p" "$readme" | head -n 1)
    [ -n "$run" ] || { echo "FAIL: README.md shows no run of build/$preset/feastdates"; return 1; }
  fi
  echo "== $preset: $command"
  # shellcheck disable=SC2086 # the targets are words
  root=$(chroot_kept ${target_of[$preset]}) || { echo "FAIL: $preset"; return 1; }
  if ! chroot_run "$root" "$work/tree" "
    { $command; } > /way.log 2>&1 || { tail -n 40 /way.log; echo 'the command failed' >&2; exit 1; }
    ! grep '^installing:' /way.log || { echo 'scripts/install-deps installed what the chroot lacked' >&2; exit 1; }
    { ${setup_of[$preset]:-true}; } < /dev/null >> /way.log 2>&1 || { tail -n 40 /way.log; echo 'the set-up failed' >&2; exit 1; }
    printf '2024\n0\n' | $run > /transcript 2> /errors || { echo \"the program ended with \$?\" >&2; cat /errors >&2; exit 1; }
    printf '$expected' > /expected
    cmp -s /expected /transcript || { echo '$0: the answer to 2024 differs; expected, then actual:' >&2; sed 's/\r/\\\\r/g' /expected /transcript >&2; exit 1; }
    for package in $test_tools; do
      ! dpkg-query -W -f='\${Status}' \$package 2>/dev/null | grep -q 'install ok installed' ||
        { echo \"a test tool is installed: \$package\" >&2; exit 1; }
    done
    ! grep -E 'left out of this build|figures are checked' /way.log ||
      { echo 'configuring printed a message for developers' >&2; exit 1; }
    if [ -e build/$preset/tests/CTestTestfile.cmake ] || [ -e build/$preset/tests/e2e-driver ] ||
       [ -e build/$preset/tests/unit_tests ]; then
      echo 'tests were configured or built' >&2
      exit 1
    fi
    echo \"installed: \$(dpkg-query -W -f='\${db:Status-Abbrev}\n' | grep -c '^ii') packages, \$(du -sm /usr | cut -f1) MB in /usr\"
  " 2>&1; then
    echo "FAIL: $preset, after $((SECONDS - start)) s"
    return 1
  fi
  echo "   $preset: $((SECONDS - start)) s"
}

# Every way at once; each one's report in the order of the presets.
declare -A pid_of
for preset in "${presets[@]}"; do
  way "$preset" > "$work/$preset.log" 2>&1 &
  pid_of[$preset]=$!
done
failed=0
for preset in "${presets[@]}"; do
  wait "${pid_of[$preset]}" || failed=1
  cat "$work/$preset.log"
done
[ $failed -eq 0 ] && echo "ok: ${presets[*]}"
exit $failed
