#!/bin/bash
# The Alberta return in whole returns: the AT1 lines taken from the federal return, the tax at
# the general rate of 10 %, payments and the balance, the Alberta diagnostics listed, the
# royalty supplement bringing in the foreign investment income credit, and input refused.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# An Alberta professional corporation (AT1 type 2) with net income of 100,000 for calendar
# 2013, no deductions: federal taxable income 100,000 is Alberta taxable income (lines 060 and
# 061 No, no schedule 12), all 365 days fall after 31 March 2006, so line 068 =
# 100,000 / 365 x 0.10 x 365 = 10,000. As a Canadian-controlled private corporation it takes the
# Alberta small business deduction of 7 % of its 100,000 of business income on line 070, and
# owes 3,000 on line 090.
A="$WORK/a.t213"
"$RT" new "$A" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 --company-type 6 --set S1.NetEarnings=100000 \
  --add-form AT1_1 || fail "new $A exited $?"
expect_get "$A" \
  "T2_3.TaxableIncome${T}100000" \
  "AT1_2.Line60A${T}0" "AT1_2.AT1_2_2${T}1" "AT1_2.Line61A${T}0" \
  "AT1_2.Line62A${T}100000" "AT1_2.Line65A${T}1" "AT1_2.Line66A${T}100000" \
  "AT1_2.AT1_2_16${T}0" "AT1_2.AT1_2_17${T}365" "AT1_2.AT1_2_22${T}365" "AT1_2.AT1_2_25${T}10000" \
  "AT1_2.Line68A${T}10000" "AT2.AT1Line031${T}7000" "AT1_2.Line70A${T}7000" "AT1_2.AT1_2_38${T}7000" \
  "AT1_2.Line80A${T}3000" "AT1_2.Line88A${T}0" "AT1_2.Line90A${T}3000" "AT1_2.Line91A${T}3000" "AT1_2.AT1_2_51${T}" \
  "AT1_2.AT1_2_65${T}Taxation Year Ending:  2013 12 31" \
  "AT1_1.AT1_1_10${T}2013.001" "AT1_1.AT1_1_13${T}2013.365" "AT1_1.AT1_1_53${T}2" "AT1_1.AT1_1_55${T}9999" \
  "AT1_1.PrintAT1${T}1" "AT1_2.AT1${T}1" "AT1_1.seeCalc187${T}"
# The Alberta diagnostics: no SIC code, an amount owing, no mailing address of its own.
"$RT" diagnostics "$A" | grep "${T}AT1_D${T}" >"$WORK/diags" || fail "diagnostics $A"
[ "$(cut -f1,2 "$WORK/diags")" = "Caution${T}AT1_D_3
Caution${T}AT1_D_17
Caution${T}AT1_D_19" ] || fail "Alberta diagnostics of $A: $(cat "$WORK/diags")"

# A SIC code and 1,000 of instalments: 2,000 left to pay; the SIC caution goes.
"$RT" set "$A" "$WORK/a2.t213" AT1_1.ASIC=5411 AT1_2.AT1_2_41=1000 || fail "set a2 exited $?"
expect_get "$WORK/a2.t213" "AT1_1.AT1_1_55${T}5411" "AT1_2.Line88A${T}1000" "AT1_2.Line90A${T}2000" \
  "AT1_2.Line91A${T}2000" "AT1_D.AT1_D_3${T}0"
# Instalments of 5,500: an overpayment of 2,500, refunded unless the box applies it to next year.
"$RT" set "$WORK/a2.t213" "$WORK/a3.t213" AT1_2.AT1_2_41=5500 || fail "set a3 exited $?"
expect_get "$WORK/a3.t213" "AT1_2.Line90A${T}-2500" "AT1_2.Line91A${T}0" "AT1_2.AT1_2_51${T}1" "AT1_D.AT1_D_17${T}0"
"$RT" set "$WORK/a3.t213" "$WORK/a4.t213" AT1_2.AT1_2_50=true || fail "set a4 exited $?"
expect_get "$WORK/a4.t213" "AT1_2.AT1_2_51${T}2"

# A short year of 181 days with 50,000 of net income: 50,000 / 181 x 0.10 x 181 = 5,000.
B="$WORK/b.t213"
"$RT" new "$B" --province 8 --fy-start 2013-01-01 --fy-end 2013-06-30 --set S1.NetEarnings=50000 \
  --add-form AT1_1 || fail "new $B exited $?"
expect_get "$B" "AT1_2.AT1_2_17${T}181" "AT1_2.AT1_2_22${T}181" "AT1_2.Line68A${T}5000" "AT1_2.Line90A${T}5000"

# Crown royalties of 1,000 on schedule 7: line 061 of 1,000, and the foreign investment income
# credit form comes in; with no credit on it the diagnostics say it is not required.
"$RT" set "$A" "$WORK/c.t213" --add-form AT196 AT196.AT7Line003=1000 || fail "set c exited $?"
expect_get "$WORK/c.t213" "AT196.AT7Line021${T}1000" "AT196.AT7Line061${T}1000" "AT196.PrintAT196${T}1" \
  "AT201.AT4Line020${T}0" "AT201.AT201_125${T}0" "AT1_D.AT1_D_14${T}1"
"$RT" forms "$WORK/c.t213" | grep -qx "AT201${T}1" || fail "schedule 4 not brought in by schedule 7"

# Rolled into the next year: the assessment address, the SIC code and the partnerships of
# schedule 7 carry over; payments do not.
"$RT" set "$WORK/a2.t213" "$WORK/r1.t213" AT1_1.AAA1=Head\ Office --add-form AT196 \
  AT196_2.Line071A3=Prairie\ Partners AT196_2.Line073A3=25 || fail "set r1 exited $?"
"$RT" rollforward "$WORK/r1.t213" "$WORK/r2.t213" || fail "rollforward exited $?"
expect_get "$WORK/r2.t213" "AT1_1.AAA1${T}Head Office" "AT1_1.ASIC${T}5411" "AT196_2.Line071A3${T}Prairie Partners" \
  "AT196_2.Line073A3${T}0.25" "AT1_2.AT1_2_41${T}" "AT1_1.AT1_1_13${T}2014.365"

# Refused input: a negative payment, letters in an amount, a percentage above 100, a SIC code of
# five characters, a second copy of a one-copy form. The return keeps its values.
expect_status 2 set "$A" "$WORK/x.t213" AT1_2.AT1_2_41=-5
expect_status 2 set "$A" "$WORK/x.t213" AT1_2.Line71A=abc
expect_status 2 set "$A" "$WORK/x.t213" --add-form AT196 AT196_2.Line073A1=150
expect_status 2 set "$A" "$WORK/x.t213" AT1_1.ASIC=12345
expect_status 2 set "$A" "$WORK/x.t213" --add-form 'AT20#2'
expect_status 2 set "$A" "$WORK/x.t213" --add-form 'AT1_1#2'
expect_get "$A" "AT1_2.AT1_2_41${T}" "AT1_2.Line90A${T}3000"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta return: ok"
