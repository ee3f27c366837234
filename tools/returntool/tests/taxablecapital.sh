#!/bin/bash
# Schedules 33 and 37 in whole returns: taxable capital employed in Canada reducing the
# business limit on T2 page 4, a non-resident's capital, the surtax credit applied oldest
# first and carried forward, and refused keys. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

NEW=(--company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# Capital stock of 12,500,000 and no taxable income: taxable income earned in Canada counts as
# 1,000 of 1,000, so all 12,500,000 is employed in Canada. A corporation associated only last
# year takes it on line 415: 0.00225 x (12,500,000 - 10,000,000) = 5,625; amount E is
# 500,000 x 5,625 / 11,250 = 250,000, leaving a business limit of 250,000 on line 425.
"$RT" new "$A" --province 5 "${NEW[@]}" --add-form SCH33 --set SCH33.S33Line103=12500000 \
  --set T2_4.T2_4_26=true --set SCH33_3.SCH33_3_1=true || fail "new $A exited $?"
expect_get "$A" \
  "SCH33.S33LineA${T}12500000" \
  "SCH33.S33Line190${T}12500000" \
  "SCH33_2.S33Line500${T}12500000" \
  "SCH33_2.S33Line610${T}1000" \
  "SCH33_2.SCH33_2_24${T}1000" \
  "SCH33_2.S33Line690${T}12500000" \
  "SCH33_3.SCH33_3_4${T}2500000" \
  "SCH33_3.S33Part10${T}5625" \
  "T2_4.Line410${T}500000" \
  "T2_4.Line415${T}5625" \
  "T2_4.T2LineE${T}250000" \
  "T2_4.Line425${T}250000" \
  "SCH33_3.IncludeT2S33${T}0" \
  "SCH33.SCH33_8${T}0"

# 16,000,000 of capital less an investment allowance of 1,000,000: 15,000,000 employed in
# Canada gives 11,250 on line 415, amount E takes the whole 500,000 and no limit is left.
"$RT" set "$A" "$B" SCH33.S33Line103=16000000 SCH33_2.S33Line401=1000000 || fail "set $B exited $?"
expect_get "$B" \
  "SCH33_2.S33Line490${T}1000000" \
  "SCH33_2.S33Line500${T}15000000" \
  "SCH33_2.S33Line690${T}15000000" \
  "SCH33_3.S33Part10${T}11250" \
  "T2_4.Line415${T}11250" \
  "T2_4.T2LineE${T}500000" \
  "T2_4.Line425${T}0"

# Ticking line 233 of T2 page 2 (taxable capital of the related group over 10,000,000) brings
# schedule 33 into the return.
"$RT" new "$WORK/e.t213" --province 5 "${NEW[@]}" --set T2_2.T2_2_103=true || fail "new e exited $?"
"$RT" forms "$WORK/e.t213" | grep -qx "SCH33${T}1" || fail "line 233 did not bring schedule 33"
"$RT" forms "$WORK/e.t213" | grep -qx "SCH37${T}1" && fail "schedule 37 came without a credit"

# A non-resident with 5,000,000 of assets in Canada less 1,000,000 of debts: line 790 is
# 4,000,000, amount F takes it, and nothing of it exceeds 10,000,000.
"$RT" new "$C" --province 15 "${NEW[@]}" --add-form SCH33 --set SCH33.S33Line103=2000000 \
  --set SCH33_2.S33Line701=5000000 --set SCH33_2.S33Line711=1000000 --set SCH33_3.SCH33_3_1=true || fail "new $C exited $?"
expect_get "$C" \
  "SCH33_2.T2147NR${T}1" \
  "SCH33.SCH33_4${T}0" \
  "SCH33_2.S33Line610${T}0" \
  "SCH33_2.S33Line690${T}0" \
  "SCH33_2.SCH33_2_36${T}1000000" \
  "SCH33_2.S33Line790${T}4000000" \
  "SCH33_3.SCH33_3_2${T}4000000" \
  "SCH33_3.S33Part10${T}0"

# Surtax credits of 500 (2006, expiring), 1,000 (2007) and 2,000 (2008) with 1,500 applied:
# 2007 is used up, 500 of 2008; 1,500 remains for carry forward, and T2 line 237 says the
# schedule is filed.
"$RT" new "$D" --province 5 "${NEW[@]}" --add-form SCH37 --set SCH37.SCH37_11=500 --set SCH37.SCH37_15=1000 \
  --set SCH37.SCH37_20=2000 --set SCH37.S37Line420=1500 || fail "new $D exited $?"
expect_get "$D" \
  "SCH37.SCH37_10${T}2006" \
  "SCH37.SCH37_44${T}2013" \
  "SCH37.SurtaxCreditExpired${T}500" \
  "SCH37.SCH37_17${T}1000" \
  "SCH37.SCH37_22${T}500" \
  "SCH37.SurtaxBalance2${T}1500" \
  "SCH37.S37Line120${T}3000" \
  "SCH37.S37Line820${T}1500" \
  "SCH37.IncludeT2S37${T}1" \
  "SCH37.PrintT962${T}1" \
  "T2_2.T2_2_109${T}1"
# Rolled forward, each balance moves one year on: 2008's 1,500 stands in the second row.
"$RT" rollforward "$D" "$WORK/rd.t213" || fail "rollforward $D exited $?"
expect_get "$WORK/rd.t213" \
  "SCH37.SCH37_10${T}2007" \
  "SCH37.SCH37_11${T}0" \
  "SCH37.SCH37_15${T}1500" \
  "SCH37.S37Line120${T}1500"

# Refused keys: letters in an amount, a negative credit, a second copy of a one-copy form.
expect_status 2 set "$D" "$WORK/x.t213" SCH37.S37Line420=abc
expect_status 2 set "$D" "$WORK/x.t213" SCH37.SCH37_11=-1
expect_status 2 set "$A" "$WORK/x.t213" SCH33_2.S33Line701=12a
expect_status 2 set "$A" "$WORK/x.t213" SCH33.S33Line107=-10
expect_status 2 set "$D" "$WORK/x.t213" --add-form 'SCH37#2'
[ -e "$WORK/x.t213" ] && fail "a refused key wrote a file"
expect_get "$D" "SCH37.S37Line420${T}1500"

[ "$failures" = 0 ] || exit 1
echo "taxable capital and surtax credit: ok"
