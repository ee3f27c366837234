#!/bin/bash
# Schedule 550 (Ontario co-operative education tax credit) and the Ontario annual returns in
# whole returns: the credit of a placement reaching schedule 5, and refused keys. Figures
# worked out by hand from the 2013 rules.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

NEW=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)
A="$WORK/a.t213" B="$WORK/b.t213"

# One placement from 6 May to 23 August 2013: 110 days, 16 weeks (a part week counts), none
# before 27 March 2009, so its maximum credit is 16 x 3,000 / 16 = 3,000. Salaries of 300,000
# the year before keep the rates at 15 % and 30 %: 16,000 after 26 March 2009 x 30 % = 4,800,
# limited to the maximum: 3,000, claimed on schedule 5 line 452.
"$RT" new "$A" "${NEW[@]}" --add-form S550 --set S550_2.S550Line300=300000 \
  --set "S550_2.S550_2_10=Seneca College" --set "S550_2.S550_2_11=Business co-op" \
  --set "S550_2.S550_2_26=Jane Roe" --set S550_2.S550_2_28=2013-05-06 --set S550_2.S550_2_29=2013-08-23 \
  --set S550_3.S550Line4521=16000 || fail "new $A exited $?"
expect_get "$A" \
  "S550_2.S550Weeks1${T}16" \
  "S550_2.S550WeeksPrior1${T}0" \
  "S550_2.S550Line310${T}0.15" \
  "S550_2.S550Line312${T}0.3" \
  "S550_3.S550Line4621${T}3000" \
  "S550_3.S550Line4601${T}4800" \
  "S550_3.S550Line4701${T}3000" \
  "S550_3.S550Line4901${T}3000" \
  "S550_3.S550LineL${T}3000" \
  "S550_3.S550LineM${T}3000" \
  "S550_2.S550_2_69${T}1" \
  "S550_2.S550_2_135${T}3000" \
  "S5_4.S5Line452${T}3000" \
  "S550.PrintS550${T}1" \
  "S550.S550_30${T}0"

# A lower amount on line 480 is the credit; through a partnership at 40 % the claim is its share.
"$RT" set "$A" "$B" S550_3.S550Line4801=2500 S550.S550Line150=true "S550.S550Line160=Partners LP" \
  S550.S550Line170=40 || fail "set $B exited $?"
expect_get "$B" \
  "S550_3.S550Line4901${T}2500" \
  "S550_3.S550_3_42${T}2500" \
  "S550_3.S550_3_44${T}1000" \
  "S550_3.S550LineM${T}1000" \
  "S5_4.S5Line452${T}1000" \
  "S550.S550_27${T}0"

# Refused keys: a negative amount, letters in an amount, a percentage above 100.
expect_status 2 set "$B" "$WORK/c.t213" S550_3.S550Line4502=-5
expect_status 2 set "$B" "$WORK/c.t213" S550_2.S550Line300=12a
expect_status 2 set "$B" "$WORK/c.t213" S550.S550Line170=150
expect_get "$B" "S550.S550Line170${T}0.4" "S550_2.S550Line300${T}300000"

[ "$failures" = 0 ] || exit 1
echo "Ontario annual returns and schedule 550: ok"
