#!/bin/bash
# The schedule of instalment remittances in whole returns: the payments, or the total credited on
# the last T9 statement, on line 840 of the T2 return; refused input; the contact carried into next
# year. The bar-code listing numbered on over two copies.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"
year=(--fy-start 2013-01-01 --fy-end 2013-12-31)

# Two payments of 1,000: (A) and line 840 are 2,000.
"$RT" new "$A" "${year[@]}" --add-form T7B --set T7B.T7BContact="Ann Lee" --set T7B.T7B_3=2013-03-15 \
  --set T7B.T7B_4="March instalment" --set T7B.T7B_5=1000 --set T7B.T7B_44=1000 || fail "new $A exited $?"
expect_get "$A" "T7B.T7B_45${T}2000" "T7B.Installments${T}2000" "T2_8.Line840${T}2000" "T7B.T7B_48${T}1" \
  "T7B.T7B_3${T}2013.074" "T7B.T7B_4${T}March instalment"

# 1,500 credited on the last T9 replaces the rows on line 840; (A) still shows 2,000. Back to 0:
# the rows count again.
"$RT" set "$A" "$B" T7B.T7B_46=1500 || fail "set $B exited $?"
expect_get "$B" "T7B.T7B_45${T}2000" "T2_8.Line840${T}1500"
"$RT" set "$B" "$C" T7B.T7B_46=0 || fail "set $C exited $?"
expect_get "$C" "T2_8.Line840${T}2000"

# Refused input: a negative amount, letters, cents, more than 12 characters, an impossible date and a
# second copy of the one-copy form; the file keeps its values.
for bad in T7B.T7B_5=-5 T7B.T7B_8=abc T7B.T7B_11=100.50 T7B.T7B_46=1234567890123 T7B.T7B_3=2013-13-01; do
  expect_status 2 set "$A" "$C" "$bad"
done
expect_status 2 set "$A" "$C" --add-form "T7B#2"
expect_get "$A" "T7B.T7B_5${T}1000" "T7B.T7B_46${T}" "T7B.T7B_3${T}2013.074"

# Next year starts with the contact only.
"$RT" rollforward "$B" "$WORK/r.t213" || fail "rollforward $B exited $?"
expect_get "$WORK/r.t213" "T7B.T7BContact${T}Ann Lee" "T7B.T7B_5${T}" "T7B.T7B_46${T}" "T2_8.Line840${T}0"

# The bar-code listing: copy 1 lists segments 1 to 80, copy 2 goes on from 81 to 160.
"$RT" set "$A" "$C" --add-form "TwoD#2" || fail "set $C exited $?"
expect_get "$C" "TwoD.TwoDPage#1${T}1" "TwoD.TwoD_3#1${T}1" "TwoD.TwoD_5#1${T}41" "TwoD.DSegmentNo#1${T}80" \
  "TwoD.TwoDPage#2${T}2" "TwoD.TwoD_3#2${T}81" "TwoD.TwoD_159#2${T}120" "TwoD.DSegmentNo#2${T}160" \
  "TwoD.TwoD_162#2${T}x"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "instalment returns: ok"
