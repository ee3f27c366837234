#!/bin/bash
# The Prince Edward Island and Nova Scotia schedules in whole returns: the island's tax before
# credits at both rates, and the Nova Scotia R&D tax credit with its recapture. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213" E="$WORK/e.t213" F="$WORK/f.t213"

# A CCPC with 600,000 of taxable income, all of it in Prince Edward Island, and the full
# business limit of 500,000: 500,000 x 1 % = 5,000 and 100,000 x 16 % = 16,000, so 21,000
# of island tax before credits on line 210 of schedule 5.
"$RT" new "$A" --province 4 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=600000 || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S322${T}1$" || fail "schedule 322 is not in an island return"
expect_get "$A" \
  "S322.S322_A${T}600000" \
  "S322.S322_G${T}500000" \
  "S322.S322_H${T}500000" \
  "S322.S322_I${T}100000" \
  "S322.S322_J${T}5000" \
  "S322.S322_K${T}16000" \
  "S322.S322_L${T}21000" \
  "S322.Print322${T}1" \
  "S5_2.S5Line210${T}21000"

# A Nova Scotia corporation with 100,000 of R&D expenditures in the year: 15 % of it is a
# credit of 15,000 on line 190, carried to line 566 of schedule 5; the three pages print.
"$RT" new "$B" --province 2 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=50000 --add-form S340 --set S340.S340Line103=100000 || fail "new $B exited $?"
expect_get "$B" \
  "S340.S340Line120${T}15000" \
  "S340.NSRDCredit${T}15000" \
  "S340.S340_19${T}1" \
  "S340_3.S340_3_24${T}1" \
  "S5_3.S5Line566${T}15000"

# A negative amount and letters are refused and the file is not written; a recapture of 250
# on line 760 goes to line 221 of schedule 5 beside the credit.
expect_status 2 set "$B" "$C" S340.S340Line103=-5
expect_status 2 set "$B" "$C" S340.S340Line130=abc
[ -e "$C" ] && fail "a refused value still wrote $C"
"$RT" set "$B" "$C" S340_3.S340Line760=250 || fail "set $C exited $?"
expect_get "$C" \
  "S340.S340Line103${T}100000" \
  "S340_3.NSRDRefund${T}250" \
  "S5_3.S5Line221${T}250" \
  "S5_3.S5Line566${T}15000"

# A new small business in Nova Scotia that declares itself eligible, 100,000 of income
# eligible for the small business deduction, all of it in Nova Scotia, calendar 2013:
# 365 days at 3.5 %, a reduction of 3,500.
"$RT" new "$D" --province 2 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=100000 --add-form S341 --set S341.NSEligible=true || fail "new $D exited $?"
expect_get "$D" \
  "S341.S341_2${T}100000" \
  "S341.S341_5${T}100000" \
  "S341.S341amtB7${T}365" \
  "S341.NSNSBD${T}3500" \
  "S341.S341_9${T}1"

# A Nova Scotia corporation with 12,500,000 of taxable capital for its year from July 1, 2011
# to June 30, 2012 (366 days): no capital deduction from 10,000,000, the whole capital in
# Nova Scotia, and the last rate period at half the rate: 12,500,000 x 0.05 % = 6,250 on
# line 150, carried to line 765 of the T2 return.
"$RT" new "$E" --province 2 --company-type 2 --fy-start 2011-07-01 --fy-end 2012-06-30 --bn 123456782 \
  --set S1.NetEarnings=100000 --add-form S342 --add-form SCH33 --set SCH33.S33Line103=12500000 || fail "new $E exited $?"
expect_get "$E" \
  "S342.S342Line120E${T}0" \
  "S342.S342Line130${T}12500000" \
  "S342_2.S342Line135${T}0" \
  "S342_2.S342_2_89${T}366" \
  "S342_2.S342LineY${T}6250" \
  "S342_3.S342Line150${T}6250" \
  "S342.IncludeS342${T}1" \
  "T2_8.Line765${T}6250"

# Schedule 343 over two copies: the second copy numbers its rows from 11, and allocations of
# 2,000,000 and 4,000,000 add up to 6,000,000, above the 5,000,000 to share, which the
# diagnostics report. Schedule 340 has one copy; schedule 343 takes at most 999.
"$RT" set "$B" "$F" --add-form "S343#2" S343.S343_16=2000000 "S343.S343_16#2=4000000" || fail "set $F exited $?"
expect_get "$F" \
  "S343.S343_9#2${T}11" \
  "S343.S343_128#2${T}4000000" \
  "S343.S343Roll#1${T}2000000" \
  "S343.S343Roll#2${T}6000000"
"$RT" diagnostics "$F" | cut -f2 | grep -qx "Diags3_3" || fail "an allocation above 5,000,000 was not reported"
expect_status 2 set "$B" "$WORK/x.t213" --add-form "S340#2"
expect_status 2 set "$B" "$WORK/x.t213" --add-form "S343#1000"
expect_status 2 set "$F" "$WORK/x.t213" S343.S343_16=-1

[ "$failures" = 0 ] && echo "atlantic returns: ok"
exit "$failures"
