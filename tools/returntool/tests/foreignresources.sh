#!/bin/bash
# Schedule 12 pages 5 to 7 in whole returns: the foreign pools' claims reaching schedule 1,
# a short year's tenth, a negative pool, the diagnostics page, the roll forward and refused
# keys. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

NEW=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# Regular expenses of 1,000 with 400 of profits claim 400 (more than a tenth); successor
# expenses of 800 with 300 of profits claim 300. Schedule 1 deducts both on line 345.
"$RT" new "$A" "${NEW[@]}" --set SCH12_5.S12Line500=1000 --set SCH12_5.S12Line530=400 \
  --set SCH12_5.S12Line550=800 --set SCH12_5.S12Line580=300 || fail "new $A exited $?"
expect_get "$A" \
  "SCH12_5.S12Line520${T}400" \
  "SCH12_5.S12Line525${T}600" \
  "SCH12_5.S12Line570${T}300" \
  "SCH12_5.S12Line575${T}500" \
  "SCH12_5.FEDE${T}1" \
  "S12.IncludeT2S12${T}1" \
  "T2_2.Line212${T}1" \
  "S1_3.S1Line345${T}700" \
  "T2_3.Line300${T}-700" \
  "Diags.Diags_43${T}0"
# The user's own lower claim stands; the closing balance follows it.
"$RT" set "$A" "$WORK/a2.t213" SCH12_5.S12Line520=150 || fail "set a2 exited $?"
expect_get "$WORK/a2.t213" "SCH12_5.S12Line525${T}850" "S1_3.S1Line345${T}450"
# Rolled forward, the closing balances open the pools.
"$RT" rollforward "$A" "$WORK/ra.t213" || fail "rollforward $A exited $?"
expect_get "$WORK/ra.t213" "SCH12_5.S12Line500${T}600" "SCH12_5.S12Line550${T}500"

# A period of 182 days: 100,000 of expenses in one country, 30,000 claimed against 300 of
# income; the tenth is prorated, 100,000 x 182 / 3,650 = 4,986.30, so 4,986 is deductible.
"$RT" new "$B" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-07-01 \
  --set SCH12_6.S12Line6011=US --set SCH12_6.S12Line6001=100000 --set SCH12_6.S12Line6201=30000 \
  --set SCH12_6.S12Line6301=300 || fail "new $B exited $?"
expect_get "$B" \
  "SCH12_6.SCH12_6_34${T}100000" \
  "SCH12_6.SCH12_6_37${T}70000" \
  "SCH12_6.SCH12_6_65${T}4986" \
  "SCH12_6.SCH12_6_140${T}1" \
  "SCH12_6.SCH12_6_149${T}US" \
  "S12.IncludeT2S12${T}1" \
  "S1_2.S1Line290${T}0" \
  "Diags.Diags_43${T}0"

# Deductions of 2,000 with nothing to deduct them from: the negative pool is added back on
# schedule 1 line 290 and the diagnostics page reports the row as over-claimed.
"$RT" new "$C" "${NEW[@]}" --set SCH12_6.S12Line6151=2000 || fail "new $C exited $?"
expect_get "$C" \
  "SCH12_6.SCH12_6_64${T}-2000" \
  "SCH12_6.SCH12_6_67${T}1" \
  "S1_2.S1Line290${T}2000" \
  "T2_3.Line300${T}2000" \
  "Diags.Diags_43${T}1"

# Page 7: 10,000 claimed in full against a tenth of 1,000 and income of 4,000 less 500.
"$RT" new "$D" "${NEW[@]}" --set SCH12_7.S12Line7011=AU --set SCH12_7.S12Line7001=10000 \
  --set SCH12_7.S12Line7201=10000 --set SCH12_7.S12Line7301=4000 --set SCH12_7.S12Line7302=-500 || fail "new $D exited $?"
expect_get "$D" \
  "SCH12_7.SCH12_7_34${T}10000" \
  "SCH12_7.SCH12_7_37${T}0" \
  "SCH12_7.SCH12_7_64${T}3500" \
  "SCH12_7.SCH12_7_131${T}1" \
  "SCH12_7.SCH12_7_141${T}AU"

# Refused keys: negative amounts where none is allowed, letters in an amount.
expect_status 2 set "$A" "$WORK/x.t213" SCH12_5.S12Line500=-5
expect_status 2 set "$A" "$WORK/x.t213" SCH12_6.S12Line6001=12a
expect_status 2 set "$A" "$WORK/x.t213" SCH12_7.S12Line7201=-1
[ -e "$WORK/x.t213" ] && fail "a refused key wrote a file"
expect_get "$A" "SCH12_5.S12Line500${T}1000"

[ "$failures" = 0 ] || exit 1
echo "foreign resource pools: ok"
