#!/bin/bash
# Schedule 20 in whole returns: the branch tax of a non-resident corporation from its taxable
# income, its Part I tax and its share of the 500,000 deduction, and the T2 summary's line 728.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

# A non-resident corporation (province code 15) with taxable income 1,000,000, of which
# 100,000 is deducted at line 099: line 100 900,000; 50,000 added at line 101: R 950,000.
# Part I tax 150,000 at line 700, prorated 900,000 / 1,000,000: line 116 135,000.
# Line 125 = 950,000 - 135,000 = 815,000; 300,000 of the deduction allocated at line 510:
# line 500 300,000, and the tax is 25 % of 515,000 = 128,750.
"$RT" new "$A" --province 15 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S20 \
  --set T2_3.Line300=1000000 --set T2_8.Line700=150000 --set S20.S20_7=100000 --set S20.S20_10=50000 \
  --set S20_2.S20Line510=300000 || fail "new $A exited $?"
expect_get "$A" \
  "ID.Nonresident${T}1" \
  "S20.S20LineA${T}1000000" \
  "S20.S20Line100${T}900000" \
  "S20.S20Line113${T}950000" \
  "S20_2.S20_2_1${T}150000" \
  "S20_2.S20Line116${T}135000" \
  "S20_2.S20Line124${T}135000" \
  "S20_2.S20_2_18${T}815000" \
  "S20_2.S20Line500${T}300000" \
  "S20_2.S20_2_21${T}515000" \
  "S20_2.S20Line126${T}128750" \
  "S20_2.S20Line520${T}0" \
  "T2_8.Line728${T}128750" \
  "T2_2.Line220${T}1"

# A treaty rate of 5 % (stored as 0.05): 515,000 x 5 % = 25,750; interest and penalties
# typed on schedule 1 line 103 (2,000) come to line 117 and lower line 125 to 813,000:
# 513,000 x 5 % = 25,650.
"$RT" set "$A" "$B" S20_2.S20_2_23=5 S1.S1Line103=2000 || fail "set $B exited $?"
expect_get "$B" "S20_2.S20Line117${T}2000" "S20_2.S20Line126${T}25650" "T2_8.Line728${T}25650"

# 40,000 at line 200 of page 3: line 223 is the lesser of 40,000 and R less lines 116, 117
# and 123 (813,000), and comes back as line 118: line 125 773,000, 473,000 x 5 % = 23,650.
"$RT" set "$B" "$WORK/b2.t213" S20_3.S20_3_1=40000 || fail "set b2 exited $?"
expect_get "$WORK/b2.t213" "S20_3.S20Line213${T}40000" "S20_4.S20Line223${T}40000" "S20_2.S20_2_7${T}40000" \
  "S20_2.S20_2_18${T}773000" "S20_2.S20Line126${T}23650"

# A resident corporation: amount A and the proration stay 0; nothing on page 1, so the
# schedule is neither filed nor printed.
"$RT" new "$C" --province 5 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S20 \
  --set T2_3.Line300=1000000 --set T2_8.Line700=150000 || fail "new $C exited $?"
expect_get "$C" "S20.S20LineA${T}0" "S20_2.S20_2_1${T}0" "S20_2.S20Line116${T}0" "S20_2.S20Line126${T}0" \
  "S20.IncludeT2S20${T}0" "S20.PrintS20${T}0" "T2_2.Line220${T}0"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "schedule 20 returns: ok"
