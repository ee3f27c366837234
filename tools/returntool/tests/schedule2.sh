#!/bin/bash
# Schedule 2 in whole returns: charitable donations from the list of gifts deducted on T2 line
# 311 up to 75 % of net income, the rest carried on the continuity; certified gifts applied
# without that limit; the list of gifts over copies. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

YEAR=(--fy-start 2013-01-01 --fy-end 2013-12-31)

# Book income of 55,000 after a donation of 5,000: schedule 1 adds the donation back (line
# 112), net income is 60,000 and its 75 % (45,000) covers the donation: all 5,000 on line 311.
A="$WORK/a.t213"
"$RT" new "$A" "${YEAR[@]}" --set S1.NetEarnings=55000 --add-form S2_S --set S2_S.S2Gift1=5000 || fail "new $A exited $?"
expect_get "$A" \
  "S1.S1Line112${T}5000" "T2_3.Line300${T}60000" "S2.S2Line210${T}5000" "S2.S2_14${T}45000" "S2.S2_25${T}5000" \
  "T2_3.Line311${T}5000" "S2.S2Line280${T}0" "T2_3.Line360${T}55000" "T2_2.Line202${T}1"

# Typing 1,000 over the maximum deduction claims 1,000 and carries 4,000; clearing it gives
# the deduction back to its script.
"$RT" set "$A" "$WORK/a2.t213" S2.S2_25=1000 || fail "set a2 exited $?"
expect_get "$WORK/a2.t213" "T2_3.Line311${T}1000" "S2.S2Line280${T}4000" "T2_3.Line360${T}59000"
"$RT" set "$WORK/a2.t213" "$WORK/a3.t213" S2.S2_25= || fail "set a3 exited $?"
expect_get "$WORK/a3.t213" "T2_3.Line311${T}5000" "S2.S2Line280${T}0"

# Donations of 50,000 against the same net income of 60,000: 45,000 deducted, 5,000 carried.
B="$WORK/b.t213"
"$RT" new "$B" "${YEAR[@]}" --set S1.NetEarnings=10000 --add-form S2_S --set S2_S.S2Gift1=50000 || fail "new $B exited $?"
expect_get "$B" \
  "T2_3.Line300${T}60000" "S2.S2_11${T}50000" "S2.S2_24${T}45000" "T2_3.Line311${T}45000" "S2.S2Line280${T}5000" \
  "S2_3.S2_3_59${T}50000" "T2_3.Line360${T}15000"

# 10,000 of donations, 40,000 of certified cultural property and 30,000 of ecologically
# sensitive land against net income of 80,000: line 311 takes 10,000, line 313 40,000 (net
# income less line 311 leaves 70,000) and line 314 30,000 (80,000 less 10,000 and 40,000):
# all of net income, beyond the 60,000 that 75 % would allow. Taxable income is 0.
C="$WORK/c.t213"
"$RT" new "$C" "${YEAR[@]}" --set S1.NetEarnings=0 --add-form S2_S --set S2_S.S2Gift1=10000 --add-form S2 \
  --set S2_2.S2Line410=40000 --set S2_2.S2Line510=30000 || fail "new $C exited $?"
expect_get "$C" \
  "S1.S1Line112${T}80000" "T2_3.Line300${T}80000" "T2_3.Line311${T}10000" "T2_3.Line313${T}40000" \
  "T2_3.Line314${T}30000" "S2_2.S2Line480${T}0" "S2_2.S2Line580${T}0" "T2_3.Line360${T}0"
# 50,000 of land given this year raises net income by as much and is applied whole; 20,000 of
# land transferred on an amalgamation (not in net income) is carried on line 580.
"$RT" set "$C" "$WORK/c2.t213" S2_2.S2Line510=50000 || fail "set c2 exited $?"
expect_get "$WORK/c2.t213" "T2_3.Line300${T}100000" "T2_3.Line314${T}50000" "S2_2.S2Line580${T}0"
"$RT" set "$C" "$WORK/c3.t213" S2_2.S2Line550=20000 || fail "set c3 exited $?"
expect_get "$WORK/c3.t213" "T2_3.Line300${T}80000" "T2_3.Line314${T}30000" "S2_2.S2Line580${T}20000"

# The list of gifts over two copies feeds page 1: 1,000 + 2,000 + 300 of small donations on
# the first copy and 700 on the second give line 210 of 4,000.
D="$WORK/d.t213"
"$RT" new "$D" "${YEAR[@]}" --set S1.NetEarnings=100000 --add-form "S2_S#2" --set S2_S.S2Gift1=1000 \
  --set S2_S.S2Gift2=2000 --set S2_S.S2GiftL100=300 --set "S2_S.S2_S_34#2=700" || fail "new $D exited $?"
expect_get "$D" \
  "S2_S.S2_S_139#1${T}3300" "S2_S.CYCharities#1${T}3300" "S2_S.S2ListPageNo#2${T}2" "S2_S.CYCharities#2${T}4000" \
  "S2.S2Line210${T}4000" "T2_3.Line311${T}4000" "T2_3.Line300${T}104000"

# Bad input: letters in an amount, a second copy of the one-copy schedule, a copy count past
# the limit; nothing is saved.
expect_status 2 set "$A" "$WORK/x.t213" S2.S2Line250=abc
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S2#2"
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S2_S#1000"
[ -e "$WORK/x.t213" ] && fail "a refused edit saved a file"
expect_get "$A" "S2.S2Line250${T}" "T2_3.Line311${T}5000"

[ "$failures" -eq 0 ] && echo "schedule 2: all passed"
exit $((failures > 0))
