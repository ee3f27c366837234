#!/bin/bash
# Schedule 1 reconciles the financial statements' net income with net income for tax
# purposes, which the T2 return's line 300 takes (never typed over here). Amount A, lines
# 101 and 104, the meals total and line 403 are first typed over their cells, then line 101
# and line 403 come from the GIFI statement totals and schedule 8.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S1.NetEarnings=250000 --set S1.S1Line104=30000 --set S1.S1_26=16000 \
  --set S1.S1Line101=40000 --set S1.S1CCA=45000

# Meals: 50% of 16,000 = 8,000 (line 121). Line 500 = 40,000 + 30,000 + 8,000 = 78,000;
# line 510 = 45,000 (CCA). Net income = 250,000 + 78,000 - 45,000 = 283,000, the T2
# return's line 300 and, with no deductions on page 3, its taxable income. Schedule 1 is
# attached (line 201) and its three pages print.
expect "$A" S1.S1Meals=8000 S1.S1Line500=78000 S1.S1_38=78000 S1.S1Line510=45000 \
  S1.S1_62=45000 S1.NetIncome=283000 T2_3.Line300=283000 T2_3.TaxableIncome=283000 \
  S1.IncludeT2S1=1 T2_2.Line201=1 S1.PrintS1_1=1 S1_2.S1_2_52=1 S1_3.S1_3_39=1 \
  S1.NIPrePatronage=283000 S1_3.NIPreResource=283000
# Line 403 typed over schedule 8's CCA (0 until schedule 8 exists): its diagnostic says so.
run diagnostics "$A"
grep -qF "Schedule1Line403${T}S1.S1CCA" "$WORK/out" || fail "no diagnostic for the typed-over line 403: $(cat "$WORK/out")"

# Saved and opened twice: the figures stand.
resave "$A" "$B"
expect "$B" S1.NetIncome=283000 T2_3.Line300=283000

# A loss per financial statements of 60,000: line 300 = -60,000 + 78,000 - 45,000 = -27,000,
# a loss for tax purposes (the non-capital loss of the year); taxable income and Part I
# tax are 0. A net loss still prints the schedule.
run set "$A" "$C" S1.NetEarnings=-60000
expect "$C" S1.NetIncome=-27000 T2_3.Line300=-27000 T2_3.T2_3_74=0 T2_3.TaxableIncome=0 \
  T2_7.Pt1TaxPayable=0 S1.PrintS1_1=1

# Page 2 and page 3 amounts reach lines 199 and 499: 283,000 + 1,200 - 700 = 283,500.
run set "$A" "$D" S1_2.S1Line228=1200 S1_3.S1Line304=700
expect "$D" S1_2.S1Additions=1200 S1.S1Line199=1200 S1_3.S1Deductions=700 S1.S1Line499=700 \
  S1.NetIncome=283500 T2_3.Line300=283500 S1_3.S1nPages=3

# The same return with schedule 8 and the GIFI statement totals filled: a class 8 balance of
# 225,000 at 20% gives CCA 45,000 for line 403, and current income taxes (GIFI 9990) of
# 40,000 reach line 101; nothing is typed over those lines, so no line 403 diagnostic.
E="$WORK/e.t213"
run new "$E" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S1.NetEarnings=250000 --set S1.S1Line104=30000 --set S1.S1_26=16000 \
  --set G140.G140_G9990=40000 --set S8.CCAClass1=8 --set S8.CCAUCC1=225000
expect "$E" S8.CCA=45000 S1.S1CCA=45000 S1.S1Line101=40000 S1.Diag_Line403=0 \
  S1.LastT2S8PageNo=1 S1.NetIncome=283000 T2_3.Line300=283000
run diagnostics "$E"
grep -q "Schedule1Line403" "$WORK/out" && fail "line 403 diagnostic with schedule 8's own CCA"

finish
