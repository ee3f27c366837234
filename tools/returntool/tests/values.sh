#!/bin/bash
# Values typed through set and a GIFI file pass the cells' own fields: what a cell cannot hold
# is refused naming the cell (exit status 2, nothing saved, the old value kept); an amount far
# beyond any return's is stored with a warning.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" F="$WORK/bad.gfi"
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line340=1000 --set ID.IncorporationDate=2005-03-15 --set ID.PPercent1=40 || fail "new exited $?"

# CELL VALUE REASON: an amount without negatives or cents, a date, a percentage.
while IFS='|' read -r cell value reason; do
  rm -f "$B"
  expect_status 2 set "$A" "$B" "$cell=$value"
  grep -qF "$cell: '$value' $reason; the cell keeps its value" "$WORK/err" || fail "$cell=$value: $(cat "$WORK/err")"
  [ -e "$B" ] && fail "$cell=$value: a refused value was saved"
done <<EOF2
T2_3.Line340|abc|is not a value this field can hold
T2_3.Line340|1,000|is not a value this field can hold
T2_3.Line340|nan|is not a value this field can hold
T2_3.Line340|inf|is not a value this field can hold
T2_3.Line340|1e100|is not a value this field can hold
T2_3.Line340|-5|is not a value this field can hold
T2_3.Line340|$(printf '9%.0s' {1..200})|is not a value this field can hold
ID.IncorporationDate|2013-02-30|is no date this field allows
ID.IncorporationDate|2099-01-01|is no date this field allows
ID.IncorporationDate|yesterday|is not a value this field can hold
ID.IncorporationDate|2013|is not a date (YYYY-MM-DD)
ID.PPercent1|150|is not a value this field can hold
ID.PPercent1|-5|is not a value this field can hold
ID.Mail4|XX|is not a choice of this list
EOF2
expect_get "$A" "T2_3.Line340${T}1000" "ID.IncorporationDate${T}2005.074" "ID.PPercent1${T}0.4"

# A huge amount is kept, with a warning naming the cell.
"$RT" set "$A" "$B" T2_3.Line340=900000000000 2>"$WORK/err" || fail "a huge amount exited $?"
grep -qF "returntool: warning: T2_3.Line340: '900000000000' is far beyond the amounts of any return" "$WORK/err" ||
  fail "no warning for a huge amount: $(cat "$WORK/err")"
expect_get "$B" "T2_3.Line340${T}900000000000"
# ... and the diagnostics list it as a caution pointing at the cell; an amount just below the
# bound is no caution.
"$RT" diagnostics "$B" >"$WORK/out" || fail "diagnostics exited $?"
grep -q "^Caution${T}ImplausibleAmount${T}T2_3.Line340${T}" "$WORK/out" ||
  fail "no caution for a huge amount: $(cat "$WORK/out")"
"$RT" set "$A" "$B" T2_3.Line340=99999999999 2>/dev/null || fail "a large amount exited $?"
"$RT" diagnostics "$B" >"$WORK/out" || fail "diagnostics exited $?"
grep -q "ImplausibleAmount" "$WORK/out" && fail "a caution below the bound: $(cat "$WORK/out")"

# A GIFI file: an amount with cents in a dollars cell is skipped naming the cell; a huge one is
# imported with a warning; the others are imported (1060 allows negatives).
printf '1001,15000\n1060,-8000\n1000,12.75\n1002,900000000000\n' >"$F"
"$RT" gifi "$A" "$F" "$B" >"$WORK/out" 2>"$WORK/err" || fail "gifi exited $?: $(cat "$WORK/err")"
grep -qF "Line 3 skipped: GIFI code 1000: the amount is not a value this field can hold (G1599.G1599_1000)." \
  "$WORK/err" || fail "GIFI amount with cents: $(cat "$WORK/err")"
grep -qF "G1599.G1599_1002: the amount is far beyond the amounts of any return." "$WORK/err" ||
  fail "no warning for a huge GIFI amount: $(cat "$WORK/err")"
grep -q "^imported${T}3$" "$WORK/out" || fail "gifi imported: $(cat "$WORK/out")"
expect_get "$B" "G1599.G1599_1001${T}15000" "G1599.G1599_1060${T}-8000" "G1599.G1599_1000${T}" \
  "G1599.G1599_1002${T}900000000000"

[ "$failures" -eq 0 ] && echo "typed values: ok"
exit "$failures"
