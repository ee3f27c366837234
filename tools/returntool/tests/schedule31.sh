#!/bin/bash
# Schedule 31 in whole returns: 100,000 of qualified SR&ED current expenditures (the farming
# contribution of line 103, which joins the expenditure pool) and taxable income of 100,000 from
# an active business in 2013. Refused input on the schedule's pages. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"
year=(--fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S31 --set T2_3.Line300=100000 --set T2_4.Line400=100000
  --set S31_3.ITCFarming=true --set S31_3.S31Line103=100000)

# A qualifying CCPC: Part I tax 38,000 less the small business deduction 17,000 and the 10 %
# abatement leaves 11,000. The credit is 35 % of 100,000 = 35,000 (within the 3,000,000 limit):
# 11,000 against the tax (line 652), the other 24,000 refunded in full (line 780).
"$RT" new "$A" --company-type 1 "${year[@]}" --set S31_3.ITCQualified=true || fail "new $A exited $?"
expect_get "$A" \
  "T2_7.ITCPart1Tax${T}11000" \
  "S31_4b.S31Line410${T}3000000" \
  "S31_5.ITCLineJ${T}35000" \
  "S31_5.S31Line560${T}11000" \
  "S31_6.ITCLineZ${T}24000" \
  "S31_5.S31Line620${T}0" \
  "T2_7.Line652${T}11000" \
  "T2_8.Line780${T}24000" \
  "T2_2.Line231${T}1"

# A public corporation: Part I tax at 15 % is 15,000; the credit is 20 % of 100,000 = 20,000,
# 15,000 of it against the tax and 5,000 carried forward, nothing refunded.
"$RT" new "$B" --company-type 3 "${year[@]}" || fail "new $B exited $?"
expect_get "$B" \
  "T2_7.ITCPart1Tax${T}15000" \
  "S31_4b.S31Line410${T}0" \
  "S31_5.ITCLineJ${T}0" \
  "S31_5.S31_5_5${T}20000" \
  "S31_5.S31Line560${T}15000" \
  "S31_5.S31Line620${T}5000" \
  "T2_7.Line652${T}15000" \
  "T2_8.Line780${T}0"

# Refused input: negative amounts and counts, letters, a rate above 100 %, an impossible date, a
# second copy of the schedule; the file keeps its values.
for bad in S31_4.S31Line210=-5 S31_13.S31Line755=-1 S31_5.S31Line460=abc S31_7.S31_7_25=150 S31_3.S31_3_11=2013-13-01; do
  "$RT" set "$A" "$C" "$bad" >/dev/null 2>&1 && fail "$bad was accepted"
done
"$RT" set "$A" "$C" --add-form "S31#2" >/dev/null 2>&1 && fail "a second copy of schedule 31 was accepted"
expect_get "$A" "S31_3.S31Line103${T}100000" "S31_7.S31_7_25${T}"

# An investment available for use after the tax year: its row counts as incompletely specified.
"$RT" set "$A" "$C" S31_3.S31_3_8=8 S31_3.S31_3_10=Crane S31_3.S31_3_11=2014-02-01 S31_3.S31_3_12=2 S31_3.S31_3_13=5000 ||
  fail "set $C exited $?"
expect_get "$C" "S31_3.S31_3_14${T}1" "S31_3.ITCCode14${T}5000" "Diags2.Diags2_14${T}1"

# Rolled forward: last year's excluded-corporation answer of line 650 carries over.
"$RT" set "$A" "$C" S31_6.S31Line650=true >/dev/null || fail "set $C exited $?"
"$RT" rollforward "$C" "$WORK/r.t213" || fail "rollforward $C exited $?"
expect_get "$WORK/r.t213" "S31_6.S31Line650${T}1" "S31_6.S31_6_5${T}1"

# The farming answer without its amount: the schedule's own error, targeting the answer on page 3;
# entering the amount clears it.
"$RT" set "$A" "$C" S31_3.S31Line103= >/dev/null || fail "set $C exited $?"
"$RT" diagnostics "$C" >"$WORK/diags" 2>/dev/null
grep -q "^Error${T}S31Line103${T}S31_3.ITCFarming" "$WORK/diags" || fail "no farming error: $(cat "$WORK/diags")"
"$RT" diagnostics "$A" >"$WORK/diags" 2>/dev/null
grep -q "S31Line103" "$WORK/diags" && fail "farming error with its amount entered"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "schedule 31 returns: ok"
