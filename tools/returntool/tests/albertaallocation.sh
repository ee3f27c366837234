#!/bin/bash
# Alberta schedules 2 (allocation of income), 15 (resource deductions) and 16 (research and
# development expenditures) in whole returns: the Alberta share of taxable income by the general
# and a special formula, Alberta pools starting from federal schedule 12, and input refused.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# Calendar 2013, net income 400,000, permanent establishments in Alberta and Ontario: salaries
# 300,000 and 100,000, gross revenue 600,000 and 1,400,000. Alberta factor
# (300,000 / 400,000 + 600,000 / 2,000,000) / 2 = (0.75 + 0.3) / 2 = 0.525; amount taxable in
# Alberta 400,000 x 0.525 = 210,000; Alberta tax 210,000 x 10 % = 21,000.
A="$WORK/a.t213"
"$RT" new "$A" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 --company-type 6 --set S1.NetEarnings=400000 \
  --add-form AT1_1 --add-form S5 --add-form AT271 \
  --set S5.S5Line119=300000 --set S5.S5Line113=100000 --set S5.S5Line159=600000 --set S5.S5Line153=1400000 || fail "new $A exited $?"
expect_get "$A" \
  "T2_3.TaxableIncome${T}400000" "S5.S5Line100${T}402" "AT271.AT271_9${T}400000" "AT271.AT271_11${T}2000000" \
  "AT271.AT271_12${T}0.525" "AT271.AT2ColumnI${T}0.525" "AT271.AT2ColumnISBD${T}0.525" "AT271.AT271_3${T}1" \
  "AT1_2.Line62A${T}400000" "AT1_2.Line65A${T}0.525" "AT1_2.Line66A${T}210000" "AT1_2.Line68A${T}21000"

# A pipeline operator (regulation 411) with 30 of 120 miles of pipeline in Alberta and the same
# salaries: (0.75 + 30 / 120) / 2 = 0.5; 400,000 x 0.5 = 200,000 taxable in Alberta, 20,000 of tax.
"$RT" set "$A" "$WORK/b.t213" S5.S5Line100=411 S5.S5Line159=30 S5.S5Line153=90 || fail "set b exited $?"
expect_get "$WORK/b.t213" "AT271.APipeline${T}1" "AT271.AT271_3${T}0" "AT271.AT271_12${T}0" \
  "AT271.AT271_41${T}0.5" "AT271.AT2ColumnI${T}0.5" "AT1_2.Line66A${T}200000" "AT1_2.Line68A${T}20000"

# A divided business (regulation 412) with 84,000 taxable in Alberta: 84,000 / 400,000 = 0.21;
# 84,000 taxable in Alberta and 8,400 of tax.
"$RT" set "$A" "$WORK/c.t213" S5.S5Line100=412 AT271_2.AT271_2_47=84000 || fail "set c exited $?"
expect_get "$WORK/c.t213" "AT271_2.AT271_2_46${T}1" "AT271_2.AT271_2_48${T}400000" "AT271_2.AT271_2_49${T}0.21" \
  "AT271.AT2Types${T}1" "AT271.AT2ColumnI${T}0.21" "AT1_2.Line66A${T}84000" "AT1_2.Line68A${T}8400"

# An insurer (regulation 403) with net premiums of 120,000 in Alberta of 400,000: factor 0.3,
# 120,000 taxable in Alberta. The program does not file this allocation: the Alberta
# diagnostics say so, the AT1 return is not printed and the schedule is not filed.
"$RT" set "$A" "$WORK/g.t213" S5.S5Line100=403 S5.S5Line159=120000 S5.S5Line153=280000 || fail "set g exited $?"
expect_get "$WORK/g.t213" "AT271_2.AT1Insurance${T}1" "AT271_2.AT271_2_4${T}0.3" "AT271.AT2ColumnI${T}0.3" \
  "AT1_2.Line66A${T}120000" "AT1_D.UnprintableAT1${T}1" "AT1_1.PrintAT1${T}0" "AT271.AT271_1${T}0"
"$RT" diagnostics "$WORK/g.t213" | grep -q "${T}UnprintableAT1${T}" || fail "no unsupported-allocation diagnostic"

# Schedule 12's earned depletion base carried to Alberta schedule 15: 10,000 opening, 3,000 of
# Regulation 1201 amount; an Alberta opening balance of 12,000 differs, and AT1 line 061 says so.
D="$WORK/d.t213"
"$RT" new "$D" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 --set S1.NetEarnings=100000 \
  --add-form AT1_1 --add-form S12 --add-form AT237 --add-form AT238 --set S12.S12Line101=10000 --set S12.S12Line115=3000 \
  || fail "new $D exited $?"
expect_get "$D" "AT237.AT237_6${T}10000" "AT237.AT15Line009${T}7000" "AT237.AT237Depletion${T}3000" \
  "AT237.ABDPoolDiffers${T}0" "AT1_2.Line61A${T}0"
"$RT" set "$D" "$WORK/e.t213" AT237.AT237_6=12000 AT238.AT238_11=50 || fail "set e exited $?"
expect_get "$WORK/e.t213" "AT237.AT237_8${T}1" "AT237.AT15Line009${T}9000" "AT237.ABDPoolDiffers${T}1" \
  "AT237.AT237_5${T}1" "AT238.AT238_15${T}50" "AT238.ABSREDPoolDiffers${T}1" "AT1_2.Line61A${T}1"
# Cleared, the Alberta opening balance follows schedule 12 again.
"$RT" set "$WORK/e.t213" "$WORK/f.t213" AT237.AT237_6= || fail "set f exited $?"
expect_get "$WORK/f.t213" "AT237.AT237_6${T}10000" "AT237.AT237_8${T}0" "AT237.ABDPoolDiffers${T}0"

# Refused input: a negative pool amount, letters in a count, a negative Alberta entry, a second
# copy of a one-copy form. The return keeps its values.
expect_status 2 set "$D" "$WORK/x.t213" AT237.AT237_6=-5
expect_status 2 set "$A" "$WORK/x.t213" AT271_2.AT271_2_25=abc
expect_status 2 set "$D" "$WORK/x.t213" AT238.AT238_17=-100
expect_status 2 set "$D" "$WORK/x.t213" --add-form 'AT237#2'
expect_get "$D" "AT237.AT237_6${T}10000"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta allocation and resources: ok"
