#!/bin/bash
# Alberta schedules in whole returns: eligible capital following federal schedule 10 unless
# changed, losses brought forward from schedule 4, and input the pages refuse. Figures worked
# out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

AB=(--province 8 --fy-start 2013-01-01 --fy-end 2013-12-31)

# Schedule 10: balance 10,000, acquisitions 2,000, proceeds 800. Balance 10,000 + 1,500 - 600
# = 10,900 federally and for Alberta; 7 % of it, 763, is both deductions; 10,137 remains.
A="$WORK/a.t213"
"$RT" new "$A" "${AB[@]}" --add-form S10 --add-form AT14 --set S10.BFCECBalance=10000 --set S10.S10Line222=2000 \
  --set S10.ECDisposed=800 || fail "new $A exited $?"
expect_get "$A" \
  "S10.CECDeduction${T}763" "AT14.AT14_6${T}10000" "AT14.AT14_8${T}2000" "AT14.AT14_14${T}1500" \
  "AT14.AT14_22${T}600" "AT14.AECLine022${T}10900" "AT14.AECLine024${T}763" "AT14.ACECBalance${T}10137" \
  "AT14.ABCECDiffers${T}0" "AT14.AT14_5${T}0" "AT14_2.AECLine040${T}0"

# A changed Alberta acquisition cost of 2,400: additions 1,800, balance 11,200, deduction 784;
# the schedule now differs from the federal one.
B="$WORK/b.t213"
"$RT" set "$A" "$B" AT14.AT14_8=2400 || fail "set $B exited $?"
expect_get "$B" "AT14.AT14_9${T}1" "AT14.AECLine022${T}11200" "AT14.AECLine024${T}784" \
  "AT14.ABCECDiffers${T}1" "AT14.AT14_5${T}1" "S10.CECDeduction${T}763"
# Cleared, the entry follows schedule 10 again.
"$RT" set "$B" "$WORK/b2.t213" AT14.AT14_8= || fail "set b2 exited $?"
expect_get "$WORK/b2.t213" "AT14.AT14_8${T}2000" "AT14.ABCECDiffers${T}0"

# A short year of 181 days prorates the federal deduction to 378 (10,900 x 7 % x 181 / 365),
# not the Alberta one: the schedule differs.
C="$WORK/c.t213"
"$RT" new "$C" --province 8 --fy-start 2013-01-01 --fy-end 2013-06-30 --add-form S10 --add-form AT14 \
  --set S10.BFCECBalance=10000 --set S10.S10Line222=2000 --set S10.ECDisposed=800 || fail "new $C exited $?"
expect_get "$C" "S10.CECDeduction${T}378" "AT14.AECLine024${T}763" "AT14.AT14_26${T}1" "AT14.AT14_5${T}1"

# A non-capital loss of 30,000 from 2011 brought forward federally opens the Alberta
# continuity too; a different Alberta balance is flagged.
D="$WORK/d.t213"
"$RT" new "$D" "${AB[@]}" --add-form AT173 --set Sch4_6.SCH4_3_48=30000 --set S1.NetEarnings=120000 \
  || fail "new $D exited $?"
expect_get "$D" "AT173.AT173_16${T}30000" "AT173.AT173_25${T}30000" "AT173.AT173_33${T}30000" \
  "AT173.ABLCDiffers1${T}0" "AT173.AT173_5${T}1"
"$RT" set "$D" "$WORK/d2.t213" AT173.AT173_16=35000 || fail "set d2 exited $?"
expect_get "$WORK/d2.t213" "AT173.AT173_19${T}1" "AT173.ABLCDiffers1${T}1" "AT173.AT173_33${T}35000"

# Refused input, the value kept: a negative amount, letters in an amount cell.
expect_status 2 set "$A" "$WORK/e.t213" AT14.AT14_6=-5
expect_status 2 set "$A" "$WORK/e.t213" AT170.AT170_24=abc
expect_status 2 set "$D" "$WORK/e.t213" AT173_2.AT173_2_59=-1
expect_get "$A" "AT14.AT14_6${T}10000"

[ "$failures" -eq 0 ] && echo "alberta14_190: all passed"
exit $((failures > 0))
