#!/bin/bash
# SPDX-License-Identifier: MIT
# The .COM stays small: it fails when the file grows past LIMIT bytes.  The
# whole program, code and data, is loaded in one 64 KiB segment with its bss
# and stack, and a change that pulls in a library routine or unrolls a loop
# shows here first.
# Usage: size_test.sh PROGRAM.COM LIMIT
set -euo pipefail
size=$(stat -c %s "$1")
echo "$(basename "$1"): $size bytes, at most $2"
[ "$size" -le "$2" ] || { echo "$(basename "$1") has grown past $2 bytes" >&2; exit 1; }
[ "$size" -gt 0 ]
