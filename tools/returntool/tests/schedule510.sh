#!/bin/bash
# Ontario schedule 510 (corporate minimum tax) in whole returns: a corporation above both
# thresholds whose Ontario tax is below the minimum tax pays the difference and carries it
# forward as credit; with a larger taxable income it deducts last year's credit instead.
# Figures worked out by hand from the 2013 rules (2.7 % of adjusted net income, 11.5 % Ontario
# basic rate).
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" L="$WORK/loss.t213" N="$WORK/next.t213"

# Assets 60,000,000 and revenue 120,000,000 (liable), an associate of 3,000,000 / 4,000,000
# on the work chart (schedule 511 comes in; lines 116 and 146). Book income 2,000,000 less a
# deduction of 1,900,000 on schedule 1: taxable income 100,000, Ontario tax 11,500.
# CMT: 2,000,000 x 2.7 % = 54,000 (amounts D); E = 54,000 - 11,500 = 42,500, added to the
# Ontario tax on schedule 5 (line 278): 54,000 on T2 line 760. Credit: last year's 10,000
# cannot be used (11,500 - 54,000 < 0), so line 670 = 10,000 + 42,500 = 52,500.
"$RT" new "$A" --province 5 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S510 --add-form 'AssociateWorkchart#2' \
  --set 'AssociateWorkchart.Associate_Codes#2=1' --set 'AssociateWorkchart.Associate_CorpName#2=Birch Holdings Inc.' \
  --set 'AssociateWorkchart.Associate_FedBN#2=987654324RC0001' \
  --set 'AssociateWorkchart.Associate_TotalAssets#2=3000000' \
  --set 'AssociateWorkchart.Associate_TotalRevenue#2=4000000' \
  --set S510.S510Line112=60000000 --set S510.S510Line142=120000000 \
  --set S1.NetEarnings=2000000 --set S1.S1Line410=1900000 --set S510_4.S510_4_1=10000 \
  || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S511${T}1$" || fail "schedule 511 was not brought in"
expect_get "$A" \
  "S511.S511_24${T}Birch Holdings Inc." \
  "S511.S511Line450${T}3000000" \
  "S510.S510Line116${T}3000000" \
  "S510.S510Line146${T}4000000" \
  "S510.S510_12${T}63000000" \
  "S510.S510_16${T}124000000" \
  "S510.S510Liable${T}1" \
  "S510.S510_2${T}510*55*1" \
  "S510_2.S510Line490${T}2000000" \
  "S510_3.S510Line520${T}2000000" \
  "S510_3.seeCalc5${T}54000" \
  "S510_3.S510Line540${T}54000" \
  "S510_3.S510_3_10${T}11500" \
  "S510_3.S510LineE${T}42500" \
  "S510_4.CMT510LineH${T}10000" \
  "S510_4.S510LineP${T}0" \
  "S510_4.S510Line670${T}52500" \
  "S5_4.S5Line278${T}42500" \
  "S5_4.S5Line290${T}54000" \
  "T2_8.Line760${T}54000"

# Without the deduction: taxable income 2,000,000, Ontario tax 230,000. E = 0; the credit of
# 40,000 is the least of 40,000, 230,000 - 54,000 = 176,000 and 230,000; it leaves 190,000 of
# Ontario tax (line 418) and nothing to carry forward.
"$RT" set "$A" "$B" S1.S1Line410= S510_4.S510_4_1=40000 || fail "set $B exited $?"
expect_get "$B" \
  "S5_4.S5LineF6${T}230000" \
  "S510_3.S510LineE${T}0" \
  "S510_4.S510_4_20${T}176000" \
  "S510_4.S510LineP${T}40000" \
  "S510_4.S510Line670${T}0" \
  "S5_4.S5Line418${T}40000" \
  "T2_8.Line760${T}190000"

# An adjusted net loss of 30,000 and a loss of 7,000 brought forward: nothing is taxed, the
# loss carried forward is 7,000 + 30,000 = 37,000 and the credit of 10,000 stays unused. Next
# year's return opens with both.
"$RT" set "$A" "$L" S1.NetEarnings=-30000 S1.S1Line410= S510_5.S510_5_13=7000 || fail "set $L exited $?"
expect_get "$L" \
  "S510_3.S510Line540${T}0" \
  "S510_5.S510Line760${T}30000" \
  "S510_5.S510Line770${T}37000" \
  "S510_4.S510Line670${T}10000"
"$RT" rollforward "$L" "$N" || fail "rollforward $N exited $?"
expect_get "$N" \
  "S510_4.S510_4_1${T}10000" \
  "S510_5.S510_5_13${T}37000"

# Letters or a negative amount in an amount cell are refused; the cell keeps its value.
expect_status 2 set "$A" "$C" S510.S510Line112=abc
expect_status 2 set "$A" "$C" S510_4.S510Line600=-5
# Schedule 510 has one copy a return: a second is refused by name.
expect_status 2 set "$A" "$C" --add-form 'S510#2'
expect_get "$A" "S510.S510Line112${T}60000000"

[ "$failures" -eq 0 ] && echo "schedule 510 returns: ok"
exit "$failures"
