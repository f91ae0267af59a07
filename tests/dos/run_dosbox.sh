#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a DOS program under dosbox as an emulator command runs a program:
#   run_dosbox.sh PROGRAM.COM [ARGUMENTS...] < input > output
# The program reads standard input from a file holding this script's
# standard input, and writes standard output to a file, which is then
# copied to this script's standard output; the script exits with the
# program's exit status.  Each run has a folder of its own (drive C:) and a
# HOME of its own, so that runs side by side share nothing and dosbox writes
# no configuration of the user's.  dosbox runs headless, at full speed, and
# is stopped after FEASTDATES_DOSBOX_TIMEOUT seconds (60 unless set).
# For the tests of DOS's own:
#   FEASTDATES_DOSBOX_WITH       host files put on drive C: beside the
#                                program (a program a loader runs)
#   FEASTDATES_DOSBOX_GIVE_BACK  a host folder that gets drive C:'s files
#                                when dosbox has ended (what a loader wrote)
#   FEASTDATES_DOSBOX_INPUT_DRIVE  a drive letter: the input file lies on a
#                                second folder mounted as that drive
#
# The exit status travels through a batch file: DOS has no other way to pass
# ERRORLEVEL out of dosbox.  Redirection does not work inside an IF, so an
# IF ERRORLEVEL ladder jumps to a label that writes the number.
set -euo pipefail
PATH=/usr/bin:/bin
program=$1
shift
timeout_seconds=${FEASTDATES_DOSBOX_TIMEOUT:-60}
output_image=${FEASTDATES_DOSBOX_OUTPUT_IMAGE:-}
console=${FEASTDATES_DOSBOX_CONSOLE:-}
with=${FEASTDATES_DOSBOX_WITH:-}
give_back=${FEASTDATES_DOSBOX_GIVE_BACK:-}
input_drive=${FEASTDATES_DOSBOX_INPUT_DRIVE:-}
video=dummy
[ -z "$console" ] || video=x11

run=$(mktemp -d "${TMPDIR:-/tmp}/feastdates-dosbox.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir "$run/home" "$run/c"
name=$(basename "$program" | tr '[:lower:]' '[:upper:]')
cp "$program" "$run/c/$name"
for file in $with; do cp "$file" "$run/c/$(basename "$file" | tr '[:lower:]' '[:upper:]')"; done
input_folder=$run/c
input="< IN.TXT "
if [ -n "$input_drive" ]; then
  mkdir "$run/input"
  input_folder=$run/input
  input="< $input_drive:\\IN.TXT "
fi
if [ -z "$console" ]; then cat > "$input_folder/IN.TXT"; else input=""; fi

{
  printf '@ECHO OFF\r\n'
  printf '%s %s%s> %sOUT.TXT\r\n' "$name" "${*:+$* }" "$input" "${output_image:+D:\\}"
  for ((status = 255; status >= 0; status--)); do
    printf 'IF ERRORLEVEL %d GOTO S%d\r\n' "$status" "$status"
  done
  for ((status = 255; status >= 0; status--)); do
    printf ':S%d\r\nECHO %d > RC.TXT\r\nGOTO END\r\n' "$status" "$status"
  done
  printf ':END\r\n'
} > "$run/c/RUN.BAT"

cat > "$run/dosbox.conf" <<CONF
[sdl]
fullscreen=false
[dosbox]
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
[autoexec]
mount c "$run/c"
${output_image:+imgmount d "$output_image" -t floppy}
${input_drive:+mount $input_drive "$run/input"}
c:
CALL RUN.BAT
exit
CONF

if ! HOME=$run/home SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy \
  timeout "$timeout_seconds" dosbox -conf "$run/dosbox.conf" -noconsole -exit \
  > "$run/dosbox.log" 2>&1; then
  echo "run_dosbox.sh: dosbox failed or timed out after ${timeout_seconds}s:" >&2
  cat "$run/dosbox.log" >&2
  exit 125
fi

# DOS names its files in capitals; dosbox creates them so on the host.
[ -z "$give_back" ] || cp "$run/c/"* "$give_back/"
if [ -n "$output_image" ]; then
  MTOOLS_SKIP_CHECK=1 mcopy -n -i "$output_image" ::OUT.TXT "$run/OUT.TXT" 2> /dev/null && cat "$run/OUT.TXT"
elif [ -f "$run/c/OUT.TXT" ]; then
  cat "$run/c/OUT.TXT"
fi
if [ ! -f "$run/c/RC.TXT" ]; then
  echo "run_dosbox.sh: the batch file recorded no exit status:" >&2
  cat "$run/dosbox.log" >&2
  exit 125
fi
status=$(tr -dc '0-9' < "$run/c/RC.TXT")
exit "$status"
