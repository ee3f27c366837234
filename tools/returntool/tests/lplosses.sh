#!/bin/bash
# Limited partnership losses in whole returns: a loss carried from earlier years applied on
# T2 line 335 within the at-risk amount, the year's loss added back on schedule 1 line 222,
# and an unclaimed loss reported. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"

# Net income 50,000. Partnership LP 1 carries 8,000 of losses from 2012; the at-risk amount
# 3,000 less 500 of credits leaves 2,500 that may be applied this year, well within the
# 50,000 of income: line 335 is 2,500, taxable income 47,500, and 5,500 is carried forward.
"$RT" new "$A" --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --set T2_3.Line300=50000 \
  --set 'Sch4_7.LossPartner1=LP 1' --set Sch4_7.S4_4_64=2012-12-31 --set Sch4_7.S4_4_65=8000 \
  --set Sch4_7.S4_4_66=3000 --set Sch4_7.S4_4_67=500 || fail "new $A exited $?"
expect_get "$A" \
  "Sch4_7.S4_4_63${T}LP 1" \
  "Sch4_7.S4_4_70${T}LP1" \
  "Sch4_7.S4_4_69${T}2500" \
  "Sch4_7.S4_4_115${T}50000" \
  "Sch4_7.S4_4_123${T}2500" \
  "Sch4_7.LPLCB1${T}5500" \
  "T2_3.Line335${T}2500" \
  "T2_3.TaxableIncome${T}47500" \
  "S4.IncludeT2S4${T}1"
"$RT" diagnostics "$A" | grep -q "${T}Diags_2[34]${T}" && fail "a complete, claimed partnership loss is reported"

# This year's share of LP 1's loss is 10,000 against an at-risk amount of 6,000 less 1,000 of
# credits: 5,000 goes to schedule 1 line 222 and into the record's available balance
# (8,000 + 5,000); still only 2,500 may be applied. A second partnership with a share of
# loss but no identifier nor tax year end makes the section incomplete.
"$RT" set "$A" "$B" Sch4_7.S4_4_6=2013-12-31 Sch4_7.S4_4_7=10000 Sch4_7.S4_4_8=6000 Sch4_7.S4_4_9=1000 \
  Sch4_7.S4_4_18=400 || fail "set $B exited $?"
expect_get "$B" "Sch4_7.S4_4_11${T}5000" "Sch4_7.LPLosses${T}5400" "S1_2.S1Line222${T}5400" \
  "Sch4_7.S4_4_122${T}5000" "Sch4_7.S4_4_123${T}2500" "Sch4_7.LPLCB1${T}10500" "Sch4_7.InvalidS4604${T}1"
"$RT" diagnostics "$B" | grep -q "${T}Diags_24${T}" || fail "a loss without its partnership is not reported"

# Nothing to apply it against (no income): the year's loss stays unclaimed, which is reported.
"$RT" new "$WORK/c.t213" --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set 'Sch4_7.LossPartner1=LP 1' --set Sch4_7.S4_4_6=2013-12-31 --set Sch4_7.S4_4_7=10000 || fail "new c exited $?"
expect_get "$WORK/c.t213" "Sch4_7.LPLosses${T}10000" "Sch4_7.S4LPLosses${T}0"
"$RT" diagnostics "$WORK/c.t213" | grep -q "${T}Diags_23${T}" || fail "an unclaimed partnership loss is not reported"
expect_status 2 set "$A" "$WORK/x.t213" Sch4_7.S4_4_65=abc

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "limited partnership loss returns: ok"
