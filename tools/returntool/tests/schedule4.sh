#!/bin/bash
# Schedule 4 in whole returns: losses carried forward and applied on line 331, a loss year
# carried back and forward into next year's return, expired losses. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

YEAR=(--fy-start 2013-01-01 --fy-end 2013-12-31)

# A non-capital loss of 30,000 from 2011 against net income of 120,000: all of it applied,
# taxable income 90,000, nothing left of the 2011 loss.
A="$WORK/a.t213"
"$RT" new "$A" "${YEAR[@]}" --set Sch4_6.SCH4_3_48=30000 --set S1.NetEarnings=120000 || fail "new $A exited $?"
expect_get "$A" \
  "Sch4_6.SCH4_3_47${T}2011.365" "S4.S4_16${T}30000" "S4.S4_21${T}30000" "SCH4_2.S4Line130${T}30000" \
  "T2_3.Line331${T}30000" "T2_3.Line360${T}90000" "SCH4_2.S4Line180${T}0" "Sch4_6.NCLosses2${T}0" \
  "S4.IncludeT2S4${T}1" "T2_2.T2_2_58${T}1"

# A loss year: net loss 50,000, 20,000 of it carried back to the first previous year; 30,000
# is carried forward and is the year's own closing balance. Taxable income 0.
B="$WORK/b.t213"
"$RT" new "$B" "${YEAR[@]}" --set S1.NetEarnings=-50000 --set SCH4_2.S4Line901=20000 || fail "new $B exited $?"
expect_get "$B" \
  "T2_3.Line300${T}-50000" "S4.NCLoss${T}-50000" "S4.S4Line110${T}50000" "S4.S4_21${T}50000" \
  "SCH4_2.S4_34${T}20000" "SCH4_2.S4Line180${T}30000" "Sch4_6.NCLosses0${T}30000" "T2_3.Line331${T}0" \
  "T2_3.Line360${T}0"
"$RT" diagnostics "$B" >"$WORK/diags" 2>&1
grep -q "S4_CarrybackLoss" "$WORK/diags" && fail "a carry-back within the loss failed its check"
# A carry-back above the year's loss fails it.
"$RT" set "$B" "$WORK/b2.t213" SCH4_2.S4Line902=30001 || fail "set b2 exited $?"
"$RT" diagnostics "$WORK/b2.t213" >"$WORK/diags" 2>&1
grep -q "S4_CarrybackLoss${T}SCH4_2.S4Line901" "$WORK/diags" || fail "carry-back above the loss not reported: $(cat "$WORK/diags")"

# Next year the 30,000 opens the year before; against 120,000 of income it is applied whole.
C="$WORK/c.t213" D="$WORK/d.t213"
"$RT" rollforward "$B" "$C" || fail "rollforward exited $?"
"$RT" set "$C" "$D" S1.NetEarnings=120000 || fail "set $D exited $?"
expect_get "$D" \
  "Sch4_6.SCH4_3_38${T}30000" "S4.S4_16${T}30000" "T2_3.Line331${T}30000" "T2_3.Line360${T}90000" \
  "Sch4_6.NCLosses1${T}0" "SCH4_2.S4Line180${T}0"

# Losses past their carry-forward period: 5,000 from 1992 (twenty-one years back) and 4,000
# from 2003 (seven years) expire on line 100; only the 1,000 of 2011 is applied.
E="$WORK/e.t213"
"$RT" new "$E" "${YEAR[@]}" --set Sch4_6.SCH4_3_226=5000 --set Sch4_6.SCH4_3_134=4000 --set Sch4_6.SCH4_3_48=1000 \
  --set S1.NetEarnings=120000 || fail "new $E exited $?"
expect_get "$E" \
  "S4.S4_16${T}10000" "S4.S4Line100${T}9000" "S4.S4Line102${T}1000" "T2_3.Line331${T}1000" \
  "T2_3.Line360${T}119000" "Sch4_6.NCLosses10${T}0" "Sch4_6.NCLosses2${T}0"

# Net capital losses go against taxable capital gains only: 10,000 of capital losses and no
# capital gain leave taxable income at 120,000; 6,000 applied against a gain (typed on line
# 225) deduct 3,000 at the 50 % rate on line 332, and 4,000 is carried forward.
F="$WORK/f.t213" G="$WORK/g.t213"
"$RT" new "$F" "${YEAR[@]}" --set SCH4_2.S4Line200=10000 --set S1.NetEarnings=120000 || fail "new $F exited $?"
expect_get "$F" "SCH4_3.S4Line225${T}0" "T2_3.Line332${T}0" "T2_3.Line360${T}120000" "SCH4_3.S4Line280${T}10000"
"$RT" set "$F" "$G" SCH4_3.S4Line225=6000 || fail "set $G exited $?"
expect_get "$G" "T2_3.Line332${T}3000" "T2_3.Line360${T}117000" "SCH4_3.S4Line280${T}4000" "SCH4_2.CLApplied${T}6000"

# Claiming more than is available fails the page's check.
"$RT" set "$A" "$WORK/a2.t213" SCH4_2.S4Line135=70000 || fail "set a2 exited $?"
"$RT" diagnostics "$WORK/a2.t213" >"$WORK/diags" 2>&1
grep -q "S4Losses_Losses_Diag${T}SCH4_2.S4_26" "$WORK/diags" || fail "over-claim not reported: $(cat "$WORK/diags")"
# The subtotal can never be typed into.
"$RT" set "$A" "$WORK/a3.t213" SCH4_2.S4_27=5 2>/dev/null && fail "typed into the read-only subtotal"
[ -e "$WORK/a3.t213" ] && fail "a refused edit saved a file"

[ "$failures" -eq 0 ] && echo "schedule 4: all passed"
exit $((failures > 0))
