#!/bin/bash
# Schedule 6 in whole returns: shares and real estate from the work charts to the taxable
# capital gain of schedule 1, losses netted against gains, rows beyond the first five and on
# later copies, and bad input refused. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

YEAR=(--fy-start 2013-01-01 --fy-end 2013-12-31)

# Shares sold for 100,000, adjusted cost base 60,000, outlays 1,000: a gain of 39,000 on line
# 150, amount A, line 890 and amount T; half of it, 19,500, is the taxable capital gain that
# schedule 1 takes. The work chart brings schedule 6 in; line 206 of the T2 return says so.
A="$WORK/a.t213"
"$RT" new "$A" "${YEAR[@]}" --add-form S6W1 --set "S6W1.ShName1a=Maple Ltd" --set S6W1.ShProceeds1a=100000 \
  --set S6W1.ShBase1a=60000 --set S6W1.ShExpenses1a=1000 || fail "new $A exited $?"
expect_get "$A" \
  "S6W1.S6W1_23${T}39000" "S6.ShName1${T}Maple Ltd" "S6.S6_12${T}39000" "S6.S6LineA${T}39000" \
  "S6_3.S6Line890${T}39000" "S6_4.S6LineT${T}39000" "S6_4.NetCapitalGains${T}19500" \
  "S1.S1CapitalGains${T}19500" "S6.IncludeT2S6${T}1" "T2_2.Line206${T}1"
"$RT" forms "$A" | grep -q "^S6${T}1$" || fail "schedule 6 not brought in: $("$RT" forms "$A")"

# A real-estate loss of 10,500 (50,000 less 60,000 and 500) netted against the gain: 28,500,
# taxable 14,250. A further loss of 40,000 leaves a capital loss of 11,500 for schedule 4.
B="$WORK/b.t213" C="$WORK/c.t213"
"$RT" set "$A" "$B" --add-form S6W2 "S6W2.RealEstate1a=1 Main St" S6W2.RealProceeds1a=50000 \
  S6W2.RealBase1a=60000 S6W2.RealExpenses1a=500 || fail "set $B exited $?"
expect_get "$B" \
  "S6.REGains1${T}-10500" "S6.S6LineB${T}-10500" "S6_3.S6Line890${T}28500" "S6_4.NetCapitalGains${T}14250" \
  "S1.S1CapitalGains${T}14250" "S6_2.CapitalLosses${T}0"
"$RT" set "$B" "$C" S6W2.RealProceeds2a=10000 S6W2.RealBase2a=50000 || fail "set $C exited $?"
expect_get "$C" \
  "S6_4.S6LineT${T}-11500" "S6_4.NetCapitalGains${T}0" "S1.S1CapitalGains${T}0" "S6_2.CapitalLosses${T}11500"
"$RT" forms "$C" | grep -q "^S4${T}1$" || fail "schedule 4 not brought in for the capital loss"

# Rows beyond the fifth and rows of a second copy reach row 6 of schedule 6: shares of 3,000
# on row 6 and 2,000 (cost 500) on row 1 of copy 2, real estate of 10,000 (cost 12,000) on
# row 1 of copy 2. A = 39,000 + 4,500, B = -2,000, line 890 41,500, U 20,750.
D="$WORK/d.t213"
"$RT" set "$A" "$D" --add-form S6W1#2 --add-form S6W2#2 S6W1.S6W1_75=3000 "S6W1.ShProceeds1a#2=2000" \
  "S6W1.ShBase1a#2=500" "S6W2.RealProceeds1a#2=10000" "S6W2.RealBase1a#2=12000" || fail "set $D exited $?"
expect_get "$D" \
  "S6W1.SharesPage#2${T}2" "S6W1.ShProceeds#2${T}105000" "S6W1.ShareProceeds#2${T}5000" \
  "S6.ShProceeds6${T}5000" "S6.ShBase6${T}500" "S6.ShareGains6${T}4500" "S6.ShName6${T}See Worksheet" \
  "S6.Shares120${T}105000" "S6.S6LineA${T}43500" "S6.RealProceeds6${T}10000" "S6.REGains6${T}-2000" \
  "S6.S6LineB${T}-2000" "S6_3.S6Line890${T}41500" "S6_4.NetCapitalGains${T}20750"

# The diagnostics read the real cells: schedule 6 with nothing in it is an error, and so is a
# transfer agreement (schedule 62, line 010 of 1,500) that names neither party by the return's
# business number; naming the corporation as transferee clears it.
E="$WORK/e.t213" F="$WORK/f.t213" G="$WORK/g.t213"
"$RT" new "$E" "${YEAR[@]}" --add-form S6 || fail "new $E exited $?"
"$RT" diagnostics "$E" | grep -q "Diags_EmptyS6" || fail "an empty schedule 6 not reported"
"$RT" diagnostics "$A" | grep -q "Diags_EmptyS6" && fail "schedule 6 with a gain reported empty"
"$RT" new "$F" "${YEAR[@]}" --bn 123456782 --add-form S62 --set S62_2.S62_2_2=1000 --set S62_2.S62_2_5=300 \
  --set S62_2.S62_2_8=600 --set S62_2.S62_2_1=2000 --set S62_2.S62Line106Xfer=1500 \
  --set S62.S62_24=111111118RC0001 || fail "new $F exited $?"
expect_get "$F" "S62.S62Line010${T}1500" "S62.IncludeS62${T}1" "S62.S62Transferee${T}0"
"$RT" diagnostics "$F" | grep -q "Diags2_47" || fail "an agreement without the corporation not reported"
"$RT" set "$F" "$G" S62.S62_24=123456782RC0001 || fail "set $G exited $?"
expect_get "$G" "S62.S62Transferee${T}1"
"$RT" diagnostics "$G" | grep -q "Diags2_47" && fail "the corporation as transferee still reported"

# Bad input: letters in an amount, negative proceeds, an impossible date, a second copy of
# schedule 6, a work chart past its 999 copies, a hidden cell; each is refused with one message
# and nothing is saved. A negative adjusted cost base is a value the column takes.
expect_status 2 set "$A" "$WORK/x.t213" S6W1.ShProceeds2a=abc
expect_status 2 set "$A" "$WORK/x.t213" S6W2.RealProceeds1a=-5
expect_status 2 set "$A" "$WORK/x.t213" S6W1.ShDate1a=2013-02-30
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S6#2"
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S6W1#1000"
expect_status 2 set "$A" "$WORK/x.t213" S6.IncludeT2S6=1
[ -e "$WORK/x.t213" ] && fail "a refused edit saved a file"
"$RT" set "$A" "$WORK/y.t213" S6W1.ShBase2a=-500 || fail "a negative cost base refused"
expect_get "$WORK/y.t213" "S6W1.S6W1_34${T}500" "S6.S6_20${T}500"

[ "$failures" -eq 0 ] && echo "capital gains: all passed"
exit $((failures > 0))
