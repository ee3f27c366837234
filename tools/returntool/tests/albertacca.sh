#!/bin/bash
# The Alberta CCA work chart in whole returns: schedule 8's class rows restated, with the
# chart's own allowance, a short year prorating it. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"

# Class 8 (20 %): opening UCC 10,000, additions 2,000, proceeds 500; schedule 8's half-year
# amount is (2,000 - 500) / 2 = 750. UCC 11,500, reduced 10,750, CCA 2,150, closing 9,350.
# Class 12 (100 %): additions 1,000, half-year 500; its CCA is the whole reduced UCC, 500.
rows=(--add-form S8 --set S8.CCAClass1=8 --set S8.CCAUCC1=10000 --set S8.CCAAddition1=2000
  --set S8.CCAProceeds1=500 --set S8.CCAClass2=12 --set S8.CCAAddition2=1000 --add-form CCAW)
"$RT" new "$A" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 "${rows[@]}" || fail "new $A exited $?"
expect_get "$A" \
  "CCAW.CCAW_7${T}8" \
  "CCAW.CCAW_12${T}11500" \
  "CCAW.CCAW_13${T}750" \
  "CCAW.CCAW_14${T}10750" \
  "CCAW.CCAW_16${T}0.2" \
  "CCAW.CCAW_19${T}2150" \
  "CCAW.ABUCC1${T}9350" \
  "CCAW.CCAW_33${T}500" \
  "CCAW.ABUCC2${T}500" \
  "CCAW.CCAW_250${T}2650" \
  "CCAW.ABCCA${T}2650" \
  "CCAW.CCAW_5${T}1" \
  "CCAW.CCAW_3${T}2"

# A year of 73 days (to 14 March 2013): the class 8 allowance is 2,150 x 73 / 365 = 430; class
# 12 is not prorated.
"$RT" new "$B" --province 8 --fy-start 2013-01-01 --fy-end 2013-03-14 "${rows[@]}" || fail "new $B exited $?"
expect_get "$B" "CCAW.CCAW_5${T}0.2" "CCAW.CCAW_19${T}430" "CCAW.ABUCC1${T}11070" "CCAW.CCAW_33${T}500" \
  "CCAW.CCAW_4${T}NB: Short year rules applied."

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta CCA work chart returns: ok"
