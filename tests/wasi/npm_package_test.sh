#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The npm package as a user gets it: `npm install -g` of the build's tarball
# into a scratch prefix, then its `feastdates` command, found on PATH, under
# each Node.js given: the dialogue, the report and the exit status are the
# module's own under the build's runner, byte for byte, and nothing reaches
# standard error (no ExperimentalWarning).  The package has no dependencies.
# Usage: npm_package_test.sh TARBALL MODULE RUNNER NODE...
set -euo pipefail
# shellcheck source=../support/dialogue.sh
. "$(dirname "$0")/../support/dialogue.sh"
tarball=$1 module=$2 runner=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*"; status=1; }

npm install -g --offline --no-audit --no-fund --silent --prefix "$work/prefix" "$tarball"
package=$work/prefix/lib/node_modules/feastdates
node -e '
  const p = require(process.argv[1]);
  for (const field of ["dependencies", "optionalDependencies", "peerDependencies", "bundleDependencies"])
    if (p[field] && Object.keys(p[field]).length) { console.log(`FAILED: ${field}: ${JSON.stringify(p[field])}`); process.exitCode = 1; }
  if (p.bin.feastdates !== "bin/feastdates.js") { console.log("FAILED: no feastdates command"); process.exitCode = 1; }' \
  "$package/package.json" || status=1
[ ! -e "$package/node_modules" ] || fail "the package brought modules of its own: $(ls "$package/node_modules")"

# Each case: its input, and where standard output goes.
cases=(
  "2024|0|file"
  "1900|2000|2099|-5|\$7E8|%11111101000|0|file"
  "178953210|file"
  "2147479888|file"
  "x|file"
  "2024|full"
  "|file"
)
for node in "$@"; do
  version=$("$node" --version)
  for case in "${cases[@]}"; do
    IFS='|' read -r -a words <<< "$case"
    out=${words[-1]}
    unset 'words[-1]'
    input=$(printf '%s\n' "${words[@]}")
    [ "$case" = "|file" ] && input=""
    target=$work/out expected=$work/expected
    [ "$out" = full ] && target=/dev/full expected=/dev/full
    # The expected bytes: the module under the build's runner.
    set +e
    printf '%s' "$input" | node "$runner" "$module" > "$expected" 2> /dev/null
    want=$?
    printf '%s' "$input" | PATH="$(dirname "$node"):$work/prefix/bin:/usr/bin:/bin" feastdates > "$target" 2> "$work/err"
    got=$?
    set -e
    [ "$got" -eq "$want" ] || fail "node $version, input ${case}: exit status $got, not $want"
    [ ! -s "$work/err" ] || fail "node $version, input ${case}: standard error: $(cat "$work/err")"
    if [ "$out" = file ]; then
      cmp -s "$work/out" "$work/expected" || fail "node $version, input ${case}: the output differs: $(od -c "$work/out" | head -5)"
    fi
  done
  # A year whose dates are known, so that a runner that runs nothing fails too.
  printf '2024\n0\n' | PATH="$(dirname "$node"):$work/prefix/bin:/usr/bin:/bin" feastdates > "$work/2024" || true
  dialogue_transcript want 2024
  printf '%s' "$want" > "$work/want"
  same_bytes "node $version: the answer to 2024" "$work/want" "$work/2024" || status=1
  echo "node $version: ${#cases[@]} cases"
done
exit $status
