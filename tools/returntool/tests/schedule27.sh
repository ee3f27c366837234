#!/bin/bash
# Schedule 27 in whole returns: manufacturing and processing profits of 400,000 (every cost
# qualifies, so the profits are the whole adjusted business income) and taxable income of
# 600,000; the deduction is 13 % of the part not already at the small business rate. Refused
# input on schedules 24, 25 and 27. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

# Cost of capital 10 % of 1,000,000 = 100,000, all of it M&P (85,000 / 0.85); labour 300,000,
# all of it M&P (225,000 / 0.75): the profits are 400,000 x 400,000 / 400,000.
mp=(--fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S27 --add-form S25 --set S27.MPPDLarge=1
  --set T2_4.Line400=400000 --set S27_2.MPPD37=1000000 --set S27_2.MPPD43=85000
  --set S27_3.MPPD45=300000 --set S27_3.MPPD70=225000 --set T2_3.Line300=600000)

# Not a CCPC: no small business deduction; V = 400,000, Y = 600,000; 13 % of 400,000.
"$RT" new "$A" --company-type 3 "${mp[@]}" || fail "new $A exited $?"
expect_get "$A" \
  "S27_2.ADJUBI${T}400000" \
  "S27.MPPD${T}400000" \
  "S27_4.S27LineV${T}400000" \
  "S27_4.S27LineY${T}600000" \
  "S27_4.MPPDDedn${T}52000" \
  "T2_7.Line616${T}52000"

# A CCPC: line 400 income of 400,000 is wholly within the 500,000 business limit, so it is
# taxed at the small business rate already: V = 0 and no M&P deduction.
"$RT" new "$B" --company-type 1 "${mp[@]}" || fail "new $B exited $?"
expect_get "$B" "S27.MPPD${T}400000" "S27_4.S27LineV${T}0" "S27_4.MPPDDedn${T}0" "T2_7.Line616${T}0"

# Refused input: an equity percentage above 100, letters in an amount; the file keeps its value.
"$RT" set "$A" "$C" S25.S25Equity1=150 >/dev/null 2>&1 && fail "an equity percentage of 150 was accepted"
"$RT" set "$A" "$C" S27_2.MPPD37=abc >/dev/null 2>&1 && fail "letters in an amount were accepted"
expect_get "$A" "S27_2.MPPD37${T}1000000"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "schedule 27 returns: ok"
