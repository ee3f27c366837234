#!/bin/bash
# Schedule 50 in whole returns: three shareholders holding 100 % of the common shares, then a
# second copy whose shareholder brings the total over 100 % with a SIN failing its check.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"

# 40 % + 35 % + 25 % = 100 %: filed (line 173 of the T2 return), no diagnostic of the schedule.
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S50 \
  --set 'S50.S50Shareholder1=Maple Holdings Inc.' --set S50.S50BN1=046454286RC0001 --set S50.S50Common1=40 \
  --set 'S50.S50Shareholder2=Jean Roy' --set S50.S50SIN2=046454286 --set S50.S50Common2=35 \
  --set S50.S50Preferred2=100 \
  --set 'S50.S50Shareholder3=Roy Family Trust' --set S50.S50TN3=12345678 --set S50.S50Common3=25 \
  || fail "new $A exited $?"
expect_get "$A" \
  "S50.PerComShares${T}1" \
  "S50.PerPrefShares${T}1" \
  "S50.IncludeT2S50${T}1" \
  "S50.InvalidS50${T}0" \
  "S50.BadS50Trust${T}0" \
  "S50.ValidateAllBNAndSINs${T}0" \
  "S50.S50_20${T}046454286RC0001" \
  "S50.S50_36${T}046454286" \
  "S50.S50_63${T}T12345678" \
  "T2_2.Line173${T}1"
"$RT" diagnostics "$A" | cut -f2 | grep -E "^(S50_|Diags2_4[012]$)" >"$WORK/diags"
[ -s "$WORK/diags" ] && fail "diagnostics of a sound schedule 50: $(cat "$WORK/diags")"

# A second copy numbers its rows from 11; its 10 % makes 110 % and its SIN fails the check.
"$RT" set "$A" "$B" --add-form 'S50#2' 'S50.S50Shareholder1#2=A. Smith' 'S50.S50SIN1#2=123456789' \
  'S50.S50Common1#2=10' || fail "set $B exited $?"
expect_get "$B" \
  "S50.S50_5#2${T}11" \
  "S50.RowID50#2${T}20" \
  "S50.PerComShares#1${T}1" \
  "S50.PerComShares#2${T}1.1" \
  "S50.ValidateAllBNAndSINs#2${T}1"
"$RT" diagnostics "$B" | cut -f2 | grep -E "^(S50_|Diags2_4[012]$)" | sort >"$WORK/diags"
printf 'Diags2_42\nS50_InvalidSINorBN\nS50_InvalidSINorBN\n' >"$WORK/want"
cmp -s "$WORK/diags" "$WORK/want" || fail "diagnostics of $B: $(cat "$WORK/diags")"

[ "$failures" -eq 0 ] && echo "schedule 50 returns: ok"
exit "$failures"
