#!/bin/bash
# Alberta schedules 12 and 13 and the AT1 exemption summary in whole returns: schedule 13
# copying the federal classes, then an Alberta claim below the federal one and the income
# reconciliation that follows it; input the pages refuse. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"

# Net income per the statements 100,000. Schedule 8 row 1, class 8 (20 %): opening 10,000,
# additions 2,000, proceeds 500, half-year (2,000 - 500) / 2 = 750, CCA (11,500 - 750) x 20 %
# = 2,150, closing 9,350. Row 12, class 10 (30 %): opening 5,000, CCA 1,500, closing 3,500.
# Federal CCA 3,650; net income and taxable income 100,000 - 3,650 = 96,350.
# Schedule 13, added with one copy, takes a second for the worksheet's record 12 (row 12 of
# schedule 8), the first row of that copy and the second class in use.
"$RT" new "$A" --province 8 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --add-form G140 --set G140.G140_G9999=100000 --add-form S8 --set S8.CCAClass1=8 --set S8.CCAUCC1=10000 \
  --set S8.CCAAddition1=2000 --set S8.CCAProceeds1=500 --set S8.CCAClass12=10 --set S8.CCAUCC12=5000 \
  --add-form AT13 --add-form AT112_1 --set AT100.AT100_3=true --set AT100.AT100_15=true ||
  fail "new $A exited $?"
expect_get "$A" \
  "S1.S1CCA${T}3650" "T2_3.Line300${T}96350" "T2_3.TaxableIncome${T}96350" \
  "AT13.AT13_15${T}8" "AT13.AT13_16${T}10000" "AT13.AT13_17${T}2000" "AT13.AT13_19${T}500" \
  "AT13.AT13_20${T}11500" "AT13.AT13_21${T}750" "AT13.AT13_22${T}10750" "AT13.AT13_23${T}20" \
  "AT13.AT13_26${T}2150" "AT13.AUCCEnd1${T}9350" "AT13.AT13_14${T}1" "AT13.AT13_42${T}0" \
  "AT13.AT13_15#2${T}10" "AT13.AT13_23#2${T}30" "AT13.AT13_26#2${T}1500" "AT13.AUCCEnd1#2${T}3500" \
  "AT13.AT13_14#2${T}2" "AT13.AT13_11#2${T}12" "AT13.AlbertaCCA#1${T}2150" "AT13.AlbertaCCA#2${T}3650" \
  "AT13.AlbertaUCCDiffers#2${T}0" "AT13.BadABCCA#2${T}0" "AT13.ABCCAError#2${T}0" \
  "AT112_1.AT112_1_5${T}3650" "AT112_1.AT112_1_7${T}3650" "AT112_1.ABCCADiffers${T}0" \
  "AT112_1.AT112_1_4${T}0" "AT112_1.AT112_1_6${T}0" "AT112_1.AT12Line050${T}0" "AT112_1.AT12Line052${T}0" \
  "AT112_1.AT12Line054${T}96350" "AT112_2.AT112_2_1${T}96350" "AT112_2.AT112_2_34${T}96350" \
  "AT112_2.AlbertaTI${T}96350" "AT112_2.AT12Line104${T}0" "AT112_2.AT112_2_51${T}2" \
  "AT100.AT100_1${T}1" "AT100.AT1Exempt${T}1" "AT100.LastAT13PageNo${T}1"
"$RT" forms "$A" >"$WORK/forms"
grep -q "^CCAW${T}1$" "$WORK/forms" || fail "the Alberta CCA worksheet was not brought in"
grep -q "^AT13${T}2$" "$WORK/forms" || fail "schedule 13 did not take the copy its classes need"

# The corporation claims 1,000 of CCA on class 8 for Alberta: Alberta CCA 1,000 + 1,500 = 2,500,
# class 8 closes at 11,500 - 1,000 = 10,500, not the worksheet's 9,350, so the Alberta balances
# differ. Line 005 = 3,650, line 004 = 2,500; line 054 = 96,350 + 3,650 - 2,500 = 97,500, which
# is also the Alberta taxable income; line 104 proposes 3,650 - 2,500 = 1,150 and line 100
# answers Yes. Schedule 13 is filed from its first copy.
"$RT" set "$A" "$B" AT13.AT13_26=1000 || fail "set $B exited $?"
expect_get "$B" \
  "AT13.AT13_26${T}1000" "AT13.AUCCEnd1${T}10500" "AT13.AT13_28${T}1" "AT13.AlbertaCCA#2${T}2500" \
  "AT13.AlbertaUCCDiffers#2${T}1" "AT13.AT13_5#1${T}1" "AT13.AT13_5#2${T}0" \
  "AT112_1.ABCCADiffers${T}1" "AT112_1.AT112_1_4${T}3650" "AT112_1.AT112_1_6${T}2500" \
  "AT112_1.AT12Line050${T}-3650" "AT112_1.AT12Line052${T}-2500" "AT112_1.AT12Line054${T}97500" \
  "AT112_1.AT112_1_1${T}1" "AT112_2.AT112_2_34${T}97500" "AT112_2.AlbertaTI${T}97500" \
  "AT112_2.AT12Line104${T}1150" "AT112_2.AT112_2_37${T}1" "AT112_2.AT112_2_51${T}1" \
  "T2_3.TaxableIncome${T}96350"

# Refused input keeps the values: letters and a negative in amount cells, a second copy of the
# one-copy schedule 12. A rate above 100 is text the column keeps; it enters no total.
expect_status 2 set "$B" "$WORK/c.t213" AT13.AT13_26=abc
expect_status 2 set "$B" "$WORK/c.t213" AT13.AT13_16=-100
expect_status 2 set "$B" "$WORK/c.t213" AT112_1.AT112_1_41=-5
expect_status 2 set "$B" "$WORK/c.t213" AT112_2.AT12Line104=12a
expect_status 2 set "$B" "$WORK/c.t213" --add-form 'AT112_1#2'
expect_get "$B" "AT13.AT13_26${T}1000" "AT13.AT13_16${T}10000" "AT112_1.AT112_1_41${T}"
"$RT" set "$B" "$WORK/d.t213" AT13.AT13_23=150 || fail "set d exited $?"
expect_get "$WORK/d.t213" "AT13.AT13_39${T}150" "AT13.AlbertaCCA#2${T}2500" "AT112_1.AT12Line054${T}97500"

# A class row in use without its class number: the Alberta diagnostics report the error, and
# the caution for the rate it then lacks. The exempt corporation is told so.
"$RT" set "$B" "$WORK/e.t213" AT13.AT13_15=0 || fail "set e exited $?"
expect_get "$WORK/e.t213" "AT13.AT13_12${T}1" "AT13.AT13_23${T}" "AT13.ABCCAError#2${T}1" "AT13.BadABCCA#2${T}1"
"$RT" diagnostics "$WORK/e.t213" >"$WORK/diags" || fail "diagnostics exited $?"
grep -q "^Error${T}AT1_D_25${T}" "$WORK/diags" || fail "no error for the class row without a class"
grep -q "^Caution${T}AT1_D_27${T}" "$WORK/diags" || fail "no caution for the class row without a rate"
"$RT" diagnostics "$A" | grep -q "^Information${T}AT1_D_2${T}" || fail "the exemption was not reported"
"$RT" diagnostics "$A" | grep -q "AT1_D_2[57]${T}" && fail "class diagnostics on a complete schedule 13"

# The same classes on two copies of schedule 8, class 10 on row 1 of the second: the worksheet
# takes a copy for each, so its records run to 17, class 10 being record 1 of its second copy
# (CCA 5,000 x 30 % = 1,500, closing 3,500), and schedule 13 lists it on row 17, row 6 of its
# second copy. The Alberta CCA is again 2,150 + 1,500 = 3,650, as federal.
"$RT" new "$WORK/f.t213" --province 8 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --add-form G140 --set G140.G140_G9999=100000 --add-form "S8#2" --set S8.CCAClass1=8 --set S8.CCAUCC1=10000 \
  --set S8.CCAAddition1=2000 --set S8.CCAProceeds1=500 --set "S8.CCAClass1#2=10" --set "S8.CCAUCC1#2=5000" \
  --add-form AT13 --add-form AT112_1 || fail "new f exited $?"
expect_get "$WORK/f.t213" \
  "S1.S1CCA${T}3650" "CCAW.CCAW_7#1${T}8" "CCAW.CCAW_19#1${T}2150" "CCAW.CCAW_7#2${T}10" \
  "CCAW.CCAW_19#2${T}1500" "CCAW.ABUCC1#2${T}3500" "CCAW.ABCCA#2${T}3650" "CCAW.CCAWLastRow#2${T}17" \
  "AT13.AT13_15${T}8" "AT13.AT13_26${T}2150" "AT13.AT13_155#2${T}10" "AT13.AT13_166#2${T}1500" \
  "AT13.AUCCEnd6#2${T}3500" "AT13.AlbertaCCA#2${T}3650" "AT112_1.ABCCADiffers${T}0" "AT100.LastAT13PageNo${T}2"
"$RT" forms "$WORK/f.t213" >"$WORK/forms"
grep -q "^CCAW${T}2$" "$WORK/forms" || fail "the worksheet did not take a copy for each copy of schedule 8"
grep -q "^AT13${T}2$" "$WORK/forms" || fail "schedule 13 did not take the copy its 17 rows need"

# Every page prints, both copies of schedule 13 among them.
QT_QPA_PLATFORM=offscreen "$RT" pdf "$B" "$WORK/b.pdf" 2>/dev/null || fail "pdf exited $?"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta schedules returns: ok"
