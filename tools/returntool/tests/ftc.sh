#!/bin/bash
# Foreign tax credits in whole returns: the work charts bring in schedule 21, whose credits
# reach T2 lines 632 and 636 and flow back to the work charts; the logging credit reaches line
# 640. Figures worked out by hand from the 2013 rules.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# A corporation other than a CCPC, taxable income 100,000, all of it in Ontario: basic tax
# 38 % = 38,000, abatement 10,000, general reduction 13 % = 13,000. Adjusted net income
# 100,000; Part I tax for the non-business credit 38,000 - 10,000 - 13,000 = 15,000, for the
# business credit 38,000 - 13,000 = 25,000.
# Non-business: 10,000 earned in the US, 2,000 paid there; the limit 10,000 x 15,000 /
# 100,000 = 1,500 is the credit. Business: 20,000 earned in France, 6,000 paid; the limit
# 20,000 x 25,000 / 100,000 = 5,000 is below both the tax paid and 25,000 - 1,500, and the
# 1,000 left is carried forward on page 2.
base=(--company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --set T2_3.Line300=100000)
"$RT" new "$A" "${base[@]}" --add-form FTC_NB --add-form FTC_Bus \
  --set FTC_NB.NBFTCCode=US --set FTC_NB.NBFTIncome=10000 --set FTC_NB.NBFTaxPaid=2000 \
  --set FTC_Bus.BFTCCode=74 --set FTC_Bus.BFTCIncome=20000 --set FTC_Bus.BFTaxPaid=6000 || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S21${T}1$" || fail "the work charts did not bring in schedule 21"
"$RT" forms "$A" | grep -q "^S21_3${T}1$" || fail "schedule 21 did not bring in its worksheet"
expect_get "$A" \
  "S21_3.FFTCNI${T}100000" \
  "S21_3.Part1TaxFNBITC${T}15000" \
  "S21_3.Part1TaxFBITC${T}25000" \
  "S21.Country1${T}US" \
  "S21.S21_13${T}1500" \
  "S21.S21_14${T}1500" \
  "S21.Country6${T}FR" \
  "S21.S21_124${T}23500" \
  "S21.S21_77${T}5000" \
  "S21.BFTCJ1${T}5000" \
  "S21_2.S21_2_6${T}FR" \
  "S21_2.S21_2_47${T}5000" \
  "S21_2.Closing6${T}1000" \
  "S21_2.S21_2_75${T}1000" \
  "FTC_NB.NBFTCAllowed${T}1500" \
  "FTC_Bus.FTC_Bus_12${T}5000" \
  "T2_7.Line632${T}1500" \
  "T2_7.Line636${T}5000" \
  "T2_2.Line221${T}1"
"$RT" diagnostics "$A" | grep -q "${T}Diags_5[45]${T}" && fail "complete foreign tax credit rows are reported"

# Six non-business countries, each 1,000 of income and 200 of tax: a second copy of
# schedule 21 comes in for the sixth; each credit is 1,000 x 15,000 / 100,000 = 150, and line
# 632 takes the last copy's grand total, 900. The sixth has no country code, which is reported.
sets=()
for k in 1 2 3 4 5 6; do
  sets+=("FTC_NB.NBFTIncome#$k=1000" "FTC_NB.NBFTaxPaid#$k=200")
  [ $k -lt 6 ] && sets+=("FTC_NB.NBFTCCode#$k=GB")
done
"$RT" new "$B" "${base[@]}" || fail "new $B exited $?"
"$RT" set "$B" "$C" --add-form 'FTC_NB#6' "${sets[@]}" || fail "set $C exited $?"
"$RT" forms "$C" | grep -q "^S21${T}2$" || fail "six countries did not give two copies of schedule 21"
expect_get "$C" \
  "S21.Country5${T}GB" \
  "S21.S21_62${T}750" \
  "S21.T2S21Page#2${T}2" \
  "S21.S21_9#2${T}1000" \
  "S21.S21_14#2${T}150" \
  "S21.S21_65#2${T}750" \
  "S21.FFNBITC#2${T}900" \
  "FTC_NB.NBFTCAllowed#6${T}150" \
  "T2_7.Line632${T}900"
"$RT" diagnostics "$C" | grep -q "${T}Diags_54${T}" || fail "a country without its code is not reported"

# Logging in British Columbia: 30,000 of income at 6 2/3 % = 2,000, tax paid 1,500 x 2/3 =
# 1,000; 6 2/3 % of the 100,000 earned in Canada is 6,666.67: the credit is 1,000.
"$RT" set "$B" "$D" --add-form S21_3 S21_2.S21Line500=30000 S21_2.S21Line510=1500 || fail "set $D exited $?"
"$RT" forms "$D" | grep -q "^S21${T}1$" || fail "the worksheet did not bring in schedule 21"
expect_get "$D" "S21_2.S21_2_131${T}1000" "S21_2.S21_2_134${T}6666.67" "S21_2.LoggingTC${T}1000" \
  "T2_7.Line640${T}1000" "S21.IncludeT2S21${T}1"
expect_status 2 set "$D" "$WORK/x.t213" S21_2.S21Line500=abc
expect_status 2 set "$D" "$WORK/x.t213" S21_2.S21Line510=-5

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "foreign tax credit returns: ok"
