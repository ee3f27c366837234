#!/bin/bash
# Schedules 29 and 28 in whole returns: the payees' checks and the copy-by-copy postal-code
# caution; the list of corporations numbered across copies and its business-number checks.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

YEAR=(--fy-start 2013-01-01 --fy-end 2013-12-31)

# A payee with a United States postal code on the first of two copies and a payee with only a
# name on the second: the caution names the first copy's count, the second copy's incomplete
# payee fails the diagnostics page's check, and the schedule is filed (T2 line 170).
A="$WORK/a.t213"
"$RT" new "$A" "${YEAR[@]}" --add-form "S29#2" --set "S29.S29_5#1=Payee" --set "S29.S29_6#1=1 Road" \
  --set "S29.S29_7#1=2" --set "S29.S29_8#1=500" --set "S29.S29_16#1=Boston" --set "S29.S29_21#1=02134" \
  --set "S29.S29_34#2=Other" || fail "new $A exited $?"
expect_get "$A" "S29.S29_125#1${T}1" "S29.S29_125#2${T}0" "S29.InvalidS29#1${T}0" "S29.InvalidS29#2${T}1" \
  "T2_2.Line170${T}1" "Diags2.Diags2_11${T}1"
"$RT" diagnostics "$A" >"$WORK/diags" 2>&1
grep -q "^Caution${T}S29_125${T}" "$WORK/diags" || fail "the first copy's postal code not reported: $(cat "$WORK/diags")"
grep -q "^Error${T}Diags2_11${T}" "$WORK/diags" || fail "the incomplete payee not reported: $(cat "$WORK/diags")"
# A Canadian postal code clears the caution.
"$RT" set "$A" "$WORK/a2.t213" "S29.S29_21#1=K1A 0B1" "S29.S29_35#2=2 Lane" "S29.S29_36#2=9" "S29.S29_37#2=40" \
  || fail "set a2 exited $?"
"$RT" diagnostics "$WORK/a2.t213" >"$WORK/diags" 2>&1
grep -q "S29_125\|Diags2_11" "$WORK/diags" && fail "cleared checks still reported: $(cat "$WORK/diags")"

# Schedule 28 over two copies: "NR" typed for a corporation not registered passes the check,
# an eight-digit number on the first copy fails it though the last copy is clean, and a name
# without a number on the second copy is an incomplete row; the second copy numbers on from 21.
B="$WORK/b.t213"
"$RT" new "$B" "${YEAR[@]}" --add-form "S28#2" --set "S28.S28Line1001#1=Alpha Ltd" --set "S28.S28Line2001#1=NR" \
  --set "S28.S28Line1002#1=Beta Ltd" --set "S28.S28Line2002#1=12345678" --set "S28.S28Line1003#2=Gamma Ltd" \
  || fail "new $B exited $?"
expect_get "$B" "S28.S28_22#1${T}NR" "S28.S28_15#2${T}21" "S28.nT2S28Entries#2${T}40" "S28.S28_ValidBN#2${T}1" \
  "Diags2.Diags2_9${T}1"
"$RT" diagnostics "$B" >"$WORK/diags" 2>&1
grep -q "${T}incorrectBNS28${T}" "$WORK/diags" || fail "the first copy's business number not reported: $(cat "$WORK/diags")"
grep -q "${T}Diags2_9${T}" "$WORK/diags" || fail "the incomplete row not reported: $(cat "$WORK/diags")"
"$RT" set "$B" "$WORK/b2.t213" "S28.S28Line2002#1=046454286" "S28.S28NR3#2=true" || fail "set b2 exited $?"
"$RT" diagnostics "$WORK/b2.t213" >"$WORK/diags" 2>&1
grep -q "incorrectBNS28\|Diags2_9" "$WORK/diags" && fail "cleared checks still reported: $(cat "$WORK/diags")"

# Rolled forward, the list keeps its names and numbers; the not-registered box starts afresh.
"$RT" rollforward "$WORK/b2.t213" "$WORK/b3.t213" || fail "rollforward exited $?"
expect_get "$WORK/b3.t213" "S28.S28Line1001${T}Alpha Ltd" "S28.S28Line2002${T}046454286" "S28.S28Line1003#2${T}Gamma Ltd" \
  "S28.S28NR3#2${T}" "S28.S28_15#2${T}21"

[ "$failures" -eq 0 ] && echo "schedules 29 and 28: all passed"
exit $((failures > 0))
