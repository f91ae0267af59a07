#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerates golden_1900_2099.csv from calendar programs that this project
# did not write: ncal (BSD calendar: -o Orthodox Easter, -e Western Easter,
# both as Gregorian dates) and hebcal ("Pesach I", 15 Nisan).
#   scripts/install-deps tests && tests/data/make_golden.sh > tests/data/golden_1900_2099.csv
# (scripts/install-deps tests installs Debian's ncal and hebcal packages.)
# The committed file was made with Debian 12's ncal 12.1.8 and hebcal 4.31.
set -eu
iso() { # MM/DD/YY or M/D/YYYY of year $1 -> YYYY-MM-DD
  echo "$2" | awk -F/ -v y="$1" '{ printf "%04d-%02d-%02d", y, $1, $2 }'
}
echo "year,orthodox_easter,western_easter,passover"
year=1900
while [ "$year" -le 2099 ]; do
  orthodox=$(iso "$year" "$(ncal -o "$year")")
  western=$(iso "$year" "$(ncal -e "$year")")
  passover=$(iso "$year" "$(hebcal "$year" | awk '$2 == "Pesach" && $3 == "I" { print $1 }')")
  echo "$year,$orthodox,$western,$passover"
  year=$((year + 1))
done
