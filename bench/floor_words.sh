#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes floor_words.h, the statements that bench/floor.c makes: those of
# the program's answer to the year 2000, from the program's words as
# tests/data/dialogue.txt states them, so that the floor writes what the
# program writes, request for request.
# Usage: bench/floor_words.sh > floor_words.h
set -euo pipefail
# shellcheck source=../tests/support/dialogue.sh
. "$(dirname "$0")/../tests/support/dialogue.sh"

# A C string literal of the bytes.
literal() {
  local bytes=$1
  bytes=${bytes//\\/\\\\}
  bytes=${bytes//\"/\\\"}
  bytes=${bytes//$'\r'/\\r}
  printf '"%s"' "${bytes//$'\n'/\\n}"
}

dialogue_statements statements 2000
echo "/* Made by bench/floor_words.sh from tests/data/dialogue.txt. */"
echo "#define FLOOR_PROMPT $(literal "$dialogue_prompt")"
printf '#define FLOOR_ANSWER'
for statement in "${statements[@]}"; do printf ' SAY(%s);' "$(literal "$statement")"; done
echo
