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

# Answering line 200 of the royalty schedule with its first button adds the successored pool
# page; of two copies only the last enters lines 016 and 021. Copy 2: balance 100, limit 80,
# deduction 80; copy 1: balance 40, limit 30. Line 015 (the AT1 line 062) is 0 here, so line
# 021 is min(0, 0 + 80) = 0 while the copy keeps its own line 140.
R="$WORK/r.t213"
"$RT" new "$R" "${AB[@]}" --add-form AT176 --set AT176.AT176_9=true || fail "new $R exited $?"
expect_get "$R" "AT176.AT176_12${T}1" "AT176.AT176_11${T}1" "AT176_2.AT176Line140${T}0"
"$RT" set "$R" "$WORK/r2.t213" --add-form 'AT176_2#2' 'AT176_2.AT176_2_8=40' 'AT176_2.AT176_2_10=30' \
  'AT176_2.AT176_2_8#2=100' 'AT176_2.AT176_2_10#2=80' || fail "set r2 exited $?"
expect_get "$WORK/r2.t213" "AT176_2.AT176Line140${T}30" "AT176_2.AT176Line140#2${T}80" "AT176_2.AT176_2_13#2${T}20"

# Line 045 of the royalty schedule (300 listed plus 500 brought in) opens next year's line 043.
"$RT" set "$R" "$WORK/r3.t213" AT176.AT176_33=300 AT176.AT176_59=500 || fail "set r3 exited $?"
expect_get "$WORK/r3.t213" "AT176.AT5Line045${T}800"
"$RT" rollforward "$WORK/r3.t213" "$WORK/r4.t213" || fail "rollforward r4 exited $?"
expect_get "$WORK/r4.t213" "AT176.AT176_59${T}800" "AT176.AT176_33${T}"

# A positive column 1 total on the project list adds the credit form, whose page 2 gives a
# corporation that is not associated the limit of 4,000,000 for a full year.
P="$WORK/p.t213"
"$RT" new "$P" "${AB[@]}" --add-form AT190_L --set AT190_L.AT190_L_8=1000 --set AT190_L.AT190_L_10=500 \
  || fail "new $P exited $?"
expect_get "$P" "AT190_L.AT4960Line105${T}1000" "AT190_L.AT190_L_111${T}1" "AT190_2.AT190_2_6${T}4000000"

# The credit of 1,000,000 of project expenditures: page 2's line 110 enters line 005 negatively
# and line 011 positively, so the total stays 1,000,000 and the credit is 10 % of it, 100,000,
# carried to AT1 line 040. Raised to 5,000,000, the total passes the limit: 400,000.
Q="$WORK/q.t213"
"$RT" new "$Q" "${AB[@]}" --add-form AT1_1 --add-form AT190_L --set AT190_L.AT190_L_8=1000000 \
  || fail "new $Q exited $?"
expect_get "$Q" "AT190.AT190_8${T}900000" "AT190.AT190_11${T}100000" "AT190.AT190_18${T}1000000" \
  "AT190_2.AT190_2_8${T}4000000" "AT190_2.AT190Line110${T}100000" "AT190_2.AT190Line120${T}100000" \
  "AT1_2.AT1_2_40${T}100000"
"$RT" set "$Q" "$WORK/q2.t213" AT190_L.AT190_L_8=5000000 || fail "set q2 exited $?"
expect_get "$WORK/q2.t213" "AT190.AT190_8${T}4600000" "AT190.AT190_11${T}400000" "AT190.AT190_18${T}5000000" \
  "AT190_2.AT190Line110${T}400000" "AT190_2.AT190Line120${T}400000" "AT1_2.AT1_2_40${T}400000"
# A year of 182 days: limit round(4,000,000 x 182 / 365) = 1,994,521. Expenditures of 1,500,000
# and 2,346 of other adjustments total 1,502,346; the credit round(150,234.6) = 150,235, less
# 35 on line 112, leaves 150,200.
S="$WORK/s.t213"
"$RT" new "$S" --province 8 --fy-start 2013-01-01 --fy-end 2013-07-01 --add-form AT1_1 --add-form AT190_L \
  --set AT190_L.AT190_L_8=1500000 --set AT190.AT190_17=2346 --set AT190_2.AT190_2_10=35 || fail "new $S exited $?"
expect_get "$S" "AT190_2.AT190_2_8${T}1994521" "AT190.AT190_8${T}1349765" "AT190.AT190_11${T}150235" \
  "AT190.AT190_18${T}1502346" "AT190_2.AT190Line110${T}150235" "AT190_2.AT190Line114${T}150200" \
  "AT1_2.AT1_2_40${T}150200"

# A business investment loss row with amounts but no corporation name is reported by the
# Alberta diagnostics; named, it is not.
L="$WORK/l.t213"
"$RT" new "$L" "${AB[@]}" --add-form AT18 --set AT18_2.AT18_2_51=1000 --set AT18_2.AT18_2_52=1500 \
  || fail "new $L exited $?"
expect_get "$L" "AT18_2.AT18_2_55${T}1" "AT18_2.AT18_2_54${T}-500" "AT18_2.ABABIL094${T}-250"
"$RT" diagnostics "$L" >"$WORK/diags" 2>&1
grep -q "AT1_D_26" "$WORK/diags" || fail "a row without a name not reported: $(cat "$WORK/diags")"
"$RT" set "$L" "$WORK/l2.t213" "AT18_2.AT18_2_48=Smallco Ltd" || fail "set l2 exited $?"
"$RT" diagnostics "$WORK/l2.t213" >"$WORK/diags" 2>&1
grep -q "AT1_D_26" "$WORK/diags" && fail "a named row reported as unnamed"

# Refused input, the value kept: a negative amount, letters in an amount cell, a date that
# does not exist, letters in a code.
expect_status 2 set "$A" "$WORK/e.t213" AT14.AT14_6=-5
expect_status 2 set "$A" "$WORK/e.t213" AT170.AT170_24=abc
expect_status 2 set "$D" "$WORK/e.t213" AT173_2.AT173_2_59=-1
expect_status 2 set "$P" "$WORK/e.t213" AT190_3.AT190_3_5=2013-02-30
expect_status 2 set "$R" "$WORK/e.t213" AT176.AT176_22=two
expect_get "$A" "AT14.AT14_6${T}10000"

[ "$failures" -eq 0 ] && echo "alberta14_190: all passed"
exit $((failures > 0))
