#!/bin/bash
# Schedule 53 (general rate income pool) in whole returns: the pool of a CCPC from last year's
# pool, the income taxed at the general rate at the factor of the continuation form, and the
# eligible dividends paid; then an amalgamation's additions over two continuation copies and
# the adjustment W. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"

# Taxable income 600,000, small business deduction basis 500,000 (the business limit): 100,000
# at the general rate x 0.72 (a 2013 year) = 72,000. 50,000 + 72,000 - 20,000 paid = 102,000.
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S53 --set T2_3.Line300=600000 --set T2_4.Line400=600000 \
  --set S53.S53Line100=50000 --set S53.S53Line300=20000 || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S53_3${T}1$" || fail "the continuation form was not brought in"
expect_get "$A" \
  "S53.S53Line130${T}500000" \
  "S53.S53Line150${T}100000" \
  "S53_5.S53LineUU${T}0.72" \
  "S53.S53Line190${T}72000" \
  "S53.S53Line590${T}102000" \
  "T2_3.Line268${T}1"

# After an amalgamation: EE = (30,000 - 5,000) + 10,000 over two copies, PP = 8,000; line 230
# = 43,000. Line 540: 10,000 x 0.68 = 6,800 = W. Pool: 102,000 + 43,000 - 6,800 = 138,200.
"$RT" set "$A" "$B" --add-form 'S53_3#2' ID.Line071=true S53_3.S53_3_23=30000 S53_3.S53_3_24=5000 \
  'S53_3.S53_3_23#2=10000' S53_4.S53_4_2=8000 S53_3.S53_3_2=10000 || fail "set $B exited $?"
expect_get "$B" \
  "S53_3.S53Page3No#2${T}2" \
  "S53_3.S53LineEE#2${T}35000" \
  "S53_4.S53LinePP#2${T}8000" \
  "S53.S53Line230${T}43000" \
  "S53.S53Line560${T}6800" \
  "S53.S53Line590${T}138200"
"$RT" diagnostics "$B" | cut -f2 | grep -qx "Diags2_43" && fail "lines 220 to 240 read as mistranscribed"

[ "$failures" -eq 0 ] && echo "schedule 53 returns: ok"
exit "$failures"
