#!/bin/bash
# Schedule 8 and the leasehold work chart in whole returns: class rows, copies, a short year
# and the class 13 hand-over, saved, reopened and read back. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

# Copy 1: class 10 (40,000 + 20,000 of additions: 30 % of 50,000), class 8 sold above its
# balance (recapture 4,000), class 8 with its last asset sold below its balance (terminal
# loss 4,000). Copy 2: class 1 at 4 % of 100,000. Schedule 1 takes the last copy's totals:
# net income 4,000 - 19,000 - 4,000 with nothing else on it.
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S8.CCAClass1=10 --set S8.CCAUCC1=40000 --set S8.CCAAddition1=20000 \
  --set S8.CCAClass2=8 --set S8.CCAUCC2=2000 --set S8.CCAProceeds2=6000 \
  --set S8.CCAClass3=8 --set S8.CCAUCC3=5000 --set S8.CCAProceeds3=1000 --set S8.CCATerminal3=true \
  --set 'S8.CCAClass1#2=1' --set 'S8.CCAUCC1#2=100000' || fail "new $A exited $?"
expect_get "$A" \
  "S8.CCAHalfYear1${T}10000" \
  "S8.S8_25${T}15000" \
  "S8.UCC1${T}45000" \
  "S8.S8_41${T}4000" \
  "S8.S8_60${T}4000" \
  "S8.CCA#2${T}19000" \
  "S8.CCARecapture#2${T}4000" \
  "S8.CCALosses#2${T}4000" \
  "S8.UCCForward#2${T}141000" \
  "S8.T2S8PageNo#2${T}2" \
  "S8.S8_12#2${T}17" \
  "T2_2.Line208${T}1" \
  "S8.S8_358${T}2" \
  "S1.S1Line107${T}4000" \
  "S1.S1CCA${T}19000" \
  "S1.S1Line404${T}4000" \
  "T2_3.Line300${T}-19000"

# A typed allowance stands, survives saving and reopening, and lowers the closing balance.
"$RT" set "$A" "$B" S8.S8_25=10000 || fail "set $B exited $?"
expect_get "$B" "S8.UCC1${T}50000" "S8.CCA#2${T}14000"

# A short year of 181 days: 10,000 x 20 % x 181 / 365 = 991.78.
"$RT" new "$C" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-06-30 \
  --set S8.CCAClass1=8 --set S8.CCAUCC1=10000 || fail "new $C exited $?"
expect_get "$C" "S8.S8_25${T}992" "S8.UCC1${T}9008" "S8.S8_7${T}NB: Short year rules applied."

# The leasehold work chart alone: its allowance brings schedule 8 in, whose first copy
# shows the lease as class 13 (2,800 less half of 800; 10,000 over 10 years).
L="$WORK/l.t213"
"$RT" new "$L" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S8L.LeaseCost1=10000 --set S8L.LeaseTerm1=120 --set S8L.S8L_10=2000 \
  --set S8L.LeaseAdditions1=1000 --set S8L.S8L_13=200 || fail "new $L exited $?"
"$RT" forms "$L" | grep -q "^S8${T}1$" || fail "schedule 8 was not brought in by the leasehold work chart"
expect_get "$L" \
  "S8L.S8L_18${T}1000" \
  "S8.CCA8A200${T}13" \
  "S8.CCA8A211${T}400" \
  "S8.S8_307${T}2400" \
  "S8.CCA8A217${T}1000" \
  "S8.CCA${T}1000" \
  "S8.UCCForward${T}1800" \
  "T2_2.Line208${T}1"

# The checks reach the diagnostics list: an amount without a class, a half-year amount
# without additions, a class 10.1 addition above 30,000 and a class 12 balance left.
D="$WORK/d.t213"
"$RT" new "$D" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S8.CCAUCC1=1000 --set S8.CCAHalfYear2=500 --set S8.CCAClass3=10.1 --set S8.CCAAddition3=35000 \
  --set S8.CCAClass4=12 --set S8.CCAAddition4=1000 || fail "new $D exited $?"
"$RT" diagnostics "$D" | cut -f1,2 | grep -E "Diags_(3[2-7]|S8_009)" >"$WORK/diags"
[ "$(cat "$WORK/diags")" = "Error${T}Diags_37
Error${T}Diags_S8_009
Caution${T}Diags_32
Caution${T}Diags_35" ] || fail "schedule 8 diagnostics: $(cat "$WORK/diags")"
"$RT" diagnostics "$A" | grep -E "Diags_(3[2-7]|S8_009)" && fail "a complete schedule 8 lists a diagnostic"

# Cells that can never be typed into are refused with one line.
"$RT" set "$A" "$B" S8.S8_8=1 >"$WORK/out" 2>"$WORK/err" && fail "a hidden cell was typed into"
grep -q "hidden cell" "$WORK/err" || fail "no message for a hidden cell: $(cat "$WORK/err")"

[ "$failures" = 0 ] || exit 1
echo "schedule 8 returns: ok"
