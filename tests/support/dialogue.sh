# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The program's words for the shell tests and the autopkgtest, read from
# their one statement, tests/data/dialogue.txt (which says what each key
# means), when this file is sourced:
#   dialogue_prompt            the prompt
#   dialogue_feasts[n]         the feast of the n-th report, from 0
#   dialogue_headings[n]       its heading
#   dialogue_transcript VAR YEAR...
#                              sets VAR to what the program writes for the
#                              input of these years, each answered as the
#                              statement says, then the year 0
#   dialogue_answer VAR YEAR   sets VAR to what it writes after the prompt
#                              for YEAR: its answer, in full or as far as the
#                              overflow
#   dialogue_statements ARRAY YEAR
#                              sets ARRAY to the statements of that answer,
#                              each one write request of the program
#   dialogue_error VAR NUMBER LOCATION CALLER
#                              sets VAR to the error report
#   dialogue_heading FEAST     prints that feast's heading
#   same_bytes WHAT EXPECTED ACTUAL
#                              compares two files; where they differ, says
#                              so, names the test's file and shows both,
#                              CR visible, and fails
# Bytes are kept in variables (printf -v), where a command substitution
# would drop the line ends at the end.

dialogue_file=${BASH_SOURCE[0]%/*}/../data/dialogue.txt
dialogue_prompt=
dialogue_empty_line=
dialogue_report=()
dialogue_feasts=()
dialogue_headings=()
dialogue_error_statements=()
declare -A dialogue_dates=()

# dialogue_text VAR FIELD: the text of a quoted field, its escapes made bytes.
dialogue_text() {
  local field=$2
  if [[ $field != \"*\" ]]; then
    echo "$dialogue_file: not a quoted text: $field" >&2
    return 1
  fi
  field=${field#\"}
  printf -v "$1" '%b' "${field%\"}"
}

dialogue_read() {
  local key fields field text n
  while IFS=$'\t' read -r -a fields; do
    key=${fields[0]:-#}
    [[ $key != \#* ]] || continue
    case $key in
      prompt) dialogue_text dialogue_prompt "${fields[1]}" ;;
      answer) dialogue_text dialogue_empty_line "${fields[1]}" ;;
      report)
        for field in "${fields[@]:1}"; do
          dialogue_text text "$field"
          dialogue_report+=("$text")
        done
        ;;
      heading)
        dialogue_feasts+=("${fields[1]}")
        dialogue_text text "${fields[2]}"
        dialogue_headings+=("$text")
        ;;
      error)
        for field in "${fields[@]:1}"; do
          dialogue_text text "$field"
          dialogue_error_statements+=("$text")
        done
        ;;
      year)
        # The date lines, each with its line end, in one word.
        dialogue_dates[${fields[1]}]=
        for ((n = 2; n < ${#fields[@]}; n++)); do
          dialogue_text text "${fields[n]}"
          dialogue_dates[${fields[1]}]+=$text$'\n'
        done
        ;;
      date | month) ;;
      *)
        echo "$dialogue_file: an unknown key: $key" >&2
        return 1
        ;;
    esac
  done < "$dialogue_file"
  [ -n "$dialogue_prompt" ] && [ "${#dialogue_headings[@]}" -gt 0 ] ||
    { echo "$dialogue_file: no prompt or no heading" >&2; return 1; }
}

dialogue_heading() {
  local n
  for n in "${!dialogue_feasts[@]}"; do
    [ "${dialogue_feasts[n]}" != "$1" ] || { printf '%s' "${dialogue_headings[n]}"; return 0; }
  done
  echo "$dialogue_file: no report of the feast $1" >&2
  return 1
}

dialogue_statements() {
  local -n dialogue_list=$1
  local year=$2 date n=0 statement
  [ -n "${dialogue_dates[$year]+set}" ] || { echo "$dialogue_file: no answer to the year $year" >&2; return 1; }
  dialogue_list=("$dialogue_empty_line")
  while IFS= read -r date; do
    for statement in "${dialogue_report[@]}"; do
      statement=${statement//\{heading\}/${dialogue_headings[n]}}
      dialogue_list+=("${statement//\{date\}/$date}")
    done
    n=$((n + 1))
  done <<< "${dialogue_dates[$year]%$'\n'}"
}

dialogue_answer() {
  local -n dialogue_into=$1
  local statements statement
  dialogue_statements statements "$2"
  dialogue_into=
  for statement in "${statements[@]}"; do dialogue_into+=$statement; done
}

dialogue_transcript() {
  local -n dialogue_whole=$1
  local year answer
  shift
  dialogue_whole=$dialogue_prompt
  for year in "$@"; do
    dialogue_answer answer "$year"
    dialogue_whole+=$answer$dialogue_prompt
  done
}

dialogue_error() {
  local -n dialogue_report_into=$1
  local statement
  dialogue_report_into=
  for statement in "${dialogue_error_statements[@]}"; do
    statement=${statement//\{number\}/$2}
    statement=${statement//\{location\}/$3}
    dialogue_report_into+=${statement//\{caller\}/$4}
  done
}

# The lines of a file with each CR shown as \r, at most 60 of them.
dialogue_visible() { sed 's/\r/\\r/g' "$1" | head -n 60; }

same_bytes() {
  cmp -s "$2" "$3" && return 0
  {
    echo "$0: $1 differs (from line $(cmp "$2" "$3" 2>&1 | sed -n 's/.*line \([0-9]*\).*/\1/p'))"
    echo "--- expected:"
    dialogue_visible "$2"
    echo
    echo "--- actual:"
    dialogue_visible "$3"
    echo
  } >&2
  return 1
}

dialogue_read
