#!/bin/bash
# Schedules 10, 11, 12 and 101 in whole returns: the eligible capital pool and its deduction
# and recapture on schedule 1, an opening balance sheet, transactions over two copies, the
# resource pools' claims on schedule 1, and refused keys. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

NEW=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213" E="$WORK/e.t213" F="$WORK/f.t213"

# 100,000 of eligible capital: three quarters (75,000) join the pool, 7 % of it (5,250) is
# deducted on schedule 1 line 405, and 69,750 carries forward.
"$RT" new "$A" "${NEW[@]}" --set S10.S10Line222=100000 || fail "new $A exited $?"
expect_get "$A" \
  "S10.S10_8${T}75000" \
  "S10.CECBalance${T}75000" \
  "S10.CECDeduction${T}5250" \
  "S10.CFCECBalance${T}69750" \
  "S1.S1Line405${T}5250" \
  "T2_2.Line210${T}1" \
  "T2_3.Line300${T}-5250" \
  "Diags.EmptyS10${T}0"

# A disposal of 20,000 against a pool of 10,000: J 15,000, K -5,000. With 3,000 deducted since
# 1988, line T gives back 3,000 and line S two thirds of the other 2,000 (1,333): line 410
# is 4,333 on schedule 1 line 108, and no deduction remains.
"$RT" new "$B" "${NEW[@]}" --set S10.BFCECBalance=10000 --set S10.ECDisposed=20000 \
  --set S10.S10Line400=3000 || fail "new $B exited $?"
expect_get "$B" \
  "S10.S10Line248${T}15000" \
  "S10.CECBalance${T}-5000" \
  "S10.CECDeduction${T}0" \
  "S10.CFCECBalance${T}0" \
  "S10.S10LineT${T}3000" \
  "S10.S10_45${T}1333" \
  "S10.CECInclusion${T}4333" \
  "S1.S1Line108${T}4333" \
  "S1.S1Line405${T}0" \
  "T2_3.Line300${T}4333"

# Amounts that cancel (1,000 + 1,000 - 2,000): the schedule counts as empty and the
# diagnostics page says so, though line 410 still reaches schedule 1.
"$RT" set "$B" "$C" S10.BFCECBalance=1000 S10.ECDisposed=4000 S10.S10Line400= || fail "set $C exited $?"
expect_get "$C" "S10.IncludeT2S10${T}0" "Diags.EmptyS10${T}1" "S1.S1Line108${T}1333" "T2_2.Line210${T}0"

# A first return's opening balance sheet: assets 150,000 against liabilities 85,000 and
# equity 65,000 (shares 100 and surplus 7,000 with retained earnings of 57,900).
"$RT" new "$D" "${NEW[@]}" --set ID.Line070=true --set S101S.S101L1000=20000 --set S101S.S101L1060=15000 \
  --set S101S.S101L1061=-1000 --set S101S.S101L1120=8000 --set S101S.S101L1680=100000 \
  --set S101S.S101L1681=-20000 --set S101S.S101L1740=30000 --set S101S.S101L1741=-10000 \
  --set S101S.S101L2010=5000 --set S101S.S101L2011=-1000 --set S101S.S101L2300=4000 \
  --set S101S.S101L2620=12000 --set S101S.S101L2680=3000 --set S101S.S101L3140=60000 \
  --set S101S.S101L3260=10000 --set S101S.S101L3500=100 --set S101S.S101L3540=7000 \
  --set S101S.S101L3660=50000 --set S101S.S101L3680=12900 --set S101S.S101L3700=-5000 || fail "new $D exited $?"
expect_get "$D" \
  "S101S.S101L1599${T}42000" \
  "S101S.S101L2599${T}150000" \
  "S101S.S101L3499${T}85000" \
  "S101S.S101L3849${T}57900" \
  "S101S.S101L3620${T}65000" \
  "S101S.S101L3640${T}150000" \
  "S101S.Include101S${T}1" \
  "T2_1.S101Diag${T}0" \
  "Diags4.Diags4_30${T}0"
# Without the surplus the sheet is 7,000 short, which the diagnostics page reports.
"$RT" set "$D" "$WORK/d2.t213" S101S.S101L3540= || fail "set d2 exited $?"
expect_get "$WORK/d2.t213" "S101S.S101L3640${T}143000" "Diags4.Diags4_30${T}1"

# Transactions over two copies: an incomplete row on the first copy marks the schedule
# invalid for the diagnostics page, which reads the last copy.
"$RT" new "$E" "${NEW[@]}" --add-form 'S11#2' --set S11.S11_7=1 --set 'S11.S11_7#2=2' \
  --set 'S11.S11_11#2=1000' || fail "new $E exited $?"
expect_get "$E" \
  "S11.InvalidS11${T}1" \
  "S11.InvalidS11#2${T}1" \
  "S11.S11_13#2${T}1" \
  "S11.S11_14#2${T}2" \
  "S11.T2S11PageNo#2${T}2" \
  "S11.S11_1${T}1" \
  "T2_2.Line162${T}1" \
  "Diags.Diags_42${T}1"

# Resource pools: 30 % of 14,000 of development expenses (4,200), 10 % of 12,344 of oil and
# gas property expenses (1,234) and the exploration pool in full (3,000) on schedule 1.
"$RT" new "$F" "${NEW[@]}" --set S12_3.S12Line300=10000 --set S12_3.S12Line303=5000 \
  --set S12_3.S12Line320=1000 --set S12_4.S12Line400=10000 --set S12_4.S12Line405=2344 \
  --set S12_2.S12Line205=3000 || fail "new $F exited $?"
expect_get "$F" \
  "S12_3.S12Line349${T}9800" \
  "S12_4.S12Line449${T}11110" \
  "S12.IncludeT2S12${T}1" \
  "T2_2.Line212${T}1" \
  "S1_3.S1Line340${T}4200" \
  "S1_3.S1Line341${T}3000" \
  "S1_3.S1Line342${T}1234"

# A claim of line 115 without an earned depletion base is reported as incomplete, and the
# schedule is not counted as used.
"$RT" set "$F" "$WORK/f2.t213" S12.S12Line115=300 || fail "set f2 exited $?"
expect_get "$WORK/f2.t213" "S12.S12_27${T}1" "Diags.Diags_43${T}1" "S1_3.S1Line344${T}300"
expect_get "$F" "Diags.Diags_43${T}0"

# Rolled forward, last year's closing pool and retained earnings open the new year.
"$RT" rollforward "$A" "$WORK/ra.t213" || fail "rollforward $A exited $?"
expect_get "$WORK/ra.t213" "S10.BFCECBalance${T}69750" "S10.CECBalance${T}69750"
"$RT" rollforward "$D" "$WORK/rd.t213" || fail "rollforward $D exited $?"
expect_get "$WORK/rd.t213" "S101S.S101L3660${T}57900"

# Refused keys: a negative amount where none is allowed, letters in an amount, letters in a
# relationship code; the cell keeps its value.
expect_status 2 set "$A" "$WORK/x.t213" S10.S10Line222=-5
expect_status 2 set "$A" "$WORK/x.t213" S10.ECDisposed=12a
expect_status 2 set "$E" "$WORK/x.t213" S11.S11_7=abc
expect_status 2 set "$F" "$WORK/x.t213" S12_4.S12Line400=-1
[ -e "$WORK/x.t213" ] && fail "a refused key wrote a file"
expect_get "$A" "S10.S10Line222${T}100000"

[ "$failures" = 0 ] || exit 1
echo "capital and resource schedules: ok"
