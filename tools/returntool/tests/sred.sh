#!/bin/bash
# The SR&ED claim, summary of expenditures and background pages in whole returns: 200,000 of salaries and
# 10,000 of materials under the proxy method, the deduction on schedule 1, line 605, refused input.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

# Line 400 = 200,000 + 10,000; the whole pool is deducted (line 460 and schedule 1 line 411).
"$RT" new "$A" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form T661_4 --set T661_4.SREDProxy=true \
  --set T661_4.S32Line300=200000 --set T661_4.S32Line320=10000 || fail "new $A exited $?"
expect_get "$A" "T661_4.S32Line162${T}0" "T661_4.T661_4_6${T}200000" "T661_4.S32Line400${T}210000" \
  "T661_4.S32Line455${T}210000" "T661_4.S32Line460${T}210000" "T661_4.UnclaimedSRED${T}0" "S1.S1Line411${T}210000" \
  "T2_2.Line232${T}1" "T661_7.S32Line605${T}210000"
# 25,000 of arm's length contracts: line 400 = 235,000, line 605 = 235,000 - 25,000 = 210,000; a claim
# of 150,000 leaves 85,000 to carry forward. Sources of funds: 33.33 % is held as 0.3333, filed as 0.333.
"$RT" set "$A" "$B" T661_4.S32Line340=25000 T661_4.S32Line460=150000 T661_7.S32Line600=33.33 T661_7.S32Line602=66.67 ||
  fail "set $B exited $?"
expect_get "$B" "T661_4.S32Line400${T}235000" "T661_7.S32Line605${T}210000" "T661_4.UnclaimedSRED${T}85000" \
  "S1.S1Line411${T}150000" "T661_7.S32Line600${T}0.3333" "T661_7.T661_7_3${T}0.333" "T661_7.SRED370${T}1"

# The proxy amount for a 2013 year wholly after 2012: 60 % of the salary base of 200,000 = 120,000.
# The qualified current expenditures: 210,000 + 120,000 = 330,000; with 5,000 of repayments the total
# for ITC purposes is 335,000, which brings schedule 31 in; its line 350 takes the current qualified
# expenditures and line 370 the repayments.
"$RT" set "$A" "$C" T661_5.SREDQRepayments=5000 || fail "set $C exited $?"
expect_get "$C" "T661_6.YMPE${T}51100" "T661_6.S32Line818${T}200000" "T661_6.SRED267C${T}120000" \
  "T661_5.T661_5_1${T}210000" "T661_5.S32Line502${T}120000" "T661_5.SREDQCurrent${T}330000" \
  "T661_5.S32Line559${T}330000" "T661_5.SREDQExpenditures${T}335000" "S31_4b.S31Line350${T}330000" \
  "S31_4b.S31Line370${T}5000"
# A specified employee paid 150,000, all of the time on SR&ED, 365 days: capped at 2.5 x 51,100 =
# 127,750; line 818 = 327,750 and the proxy amount 196,650; the 100 % is flagged on the return's
# diagnostics page.
"$RT" set "$C" "$WORK/d.t213" T661_6.T661_6_17="Jane Roe" T661_6.T661_6_18=150000 T661_6.T661_6_19=100 T661_6.T661_6_15=365 ||
  fail "set d.t213 exited $?"
expect_get "$WORK/d.t213" "T661_6.T661_6_20${T}150000" "T661_6.T661_6_21${T}127750" "T661_6.T661_6_22${T}127750" \
  "T661_6.S32Line816${T}127750" "T661_6.S32Line818${T}327750" "T661_6.SRED267C${T}196650" "T661_6.T661_6_25${T}1" \
  "T661_5.SREDQCurrent${T}406650"
"$RT" forms "$C" | grep -q "^S31${T}1$" || fail "schedule 31 not brought in"
"$RT" new "$WORK/e.t213" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form T661_4 || fail "new e.t213 exited $?"
"$RT" forms "$WORK/e.t213" | grep -q "^S31${T}" && fail "schedule 31 brought in without qualified expenditures"

# Refused input: a negative amount, letters, cents, a percentage above 100 or with three decimals, a
# negative head count; the file keeps its values.
for bad in T661_5.S32Line513=-1 T661_4.S32Line300=-5 T661_4.S32Line390=abc T661_4.S32Line320=10.50 T661_7.S32Line600=101 \
  T661_7.S32Line604=12.345 T661_7.S32Line632=-1; do
  expect_status 2 set "$B" "$C" "$bad"
done
expect_get "$B" "T661_4.S32Line300${T}200000" "T661_7.S32Line600${T}0.3333" "T661_7.S32Line632${T}"

# A project's second page: text on line 258 ticks box 257 and clears the section D check; the missing
# key employee of line 260 stays reported.
"$RT" new "$WORK/p.t213" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form T661_2 --set T661_3.S32Line258=Lab ||
  fail "new p.t213 exited $?"
expect_get "$WORK/p.t213" "T661_3.S32Line257${T}1" "T661_3.T661_3_64${T}0" "T661_3.T661_3_65${T}1"
"$RT" diagnostics "$WORK/p.t213" >"$WORK/diags" 2>/dev/null
grep -q "T661_3_65" "$WORK/diags" || fail "missing key employee not reported"
grep -q "T661_3_64" "$WORK/diags" && fail "section D reported with line 258 given"

# The claim page: added alone it brings in the project and expenditures forms. Two projects named
# on two copies: line 050 is 2, shown on both project pages; the proxy page's project cost detail
# names one project, so its count check is reported until the second is named. The tax year from
# February 1, 2013 to January 31, 2014 as eight digits; a partner at 25 % with its business number
# files line 151 as box 2 (code 2).
K="$WORK/k.t213"
"$RT" new "$K" --fy-start 2013-02-01 --fy-end 2014-01-31 --add-form T661 --add-form 'T661_2#2' \
  --set T661_2.S32Line200=Alloy --set 'T661_2.S32Line200#2=Coating' --set T661_6.T661_6_Project1=Alloy \
  --set ID.Line951=Jane --set ID.Line950=Roe --set ID.Line956=4165550100 --set T661.T661_21=4165550101 \
  --set T661.T661_38=Acme --set T661.T661_39=25 --set T661.T661_40=123456789RC0001 --set T661.S32Line151=true ||
  fail "new $K exited $?"
"$RT" forms "$K" >"$WORK/forms"
for f in T661 T661_4; do grep -q "^$f${T}1$" "$WORK/forms" || fail "$f not in the return"; done
grep -q "^T661_2${T}2$" "$WORK/forms" || fail "two project copies expected"
expect_get "$K" "T661.S32Line050${T}2" "T661_2.T661_2_4${T}2" "T661_2.T661_2_4#2${T}2" "T661.T661_6${T}20130201" \
  "T661.T661_11${T}20140131" "T661.S32Line100${T}Jane Roe" "T661.S32Line105${T}4165550100" \
  "T661.S32Line110${T}4165550101" "T661.T661_42${T}25" "T661.T661_43${T}123456789RC0001" "T661.T661_31${T}2" \
  "T661_6.ProjectCostDiagnostic${T}1"
"$RT" diagnostics "$K" >"$WORK/diags" 2>/dev/null
grep -q "T661ProjectsDiagnostic" "$WORK/diags" || fail "project count check not reported"
grep -q "Diags2_3[2-5]" "$WORK/diags" && fail "a complete partner row reported"
"$RT" set "$K" "$WORK/k2.t213" T661_6.T661_6_Project2=Coating T661.T661_62=Beta || fail "set k2 exited $?"
expect_get "$WORK/k2.t213" "T661_6.ProjectCostDiagnostic${T}0" "T661.T661_69${T}3" "T661.goodDataAtLine153${T}1" \
  "T661.T661_31${T}0"
"$RT" diagnostics "$WORK/k2.t213" >"$WORK/diags" 2>/dev/null
grep -q "T661ProjectsDiagnostic" "$WORK/diags" && fail "project count check reported with both projects named"
grep -q "Diags2_33" "$WORK/diags" || fail "a partner row with a name only not reported"
# Refused on the claim page: a percentage above 100, letters in it, a business number with letters
# out of place; the file keeps its values.
for bad in T661.T661_39=101 T661.T661_51=abc T661.T661_40=1234567AB9RC001; do
  expect_status 2 set "$K" "$WORK/k3.t213" "$bad"
done
expect_get "$K" "T661.T661_39${T}0.25" "T661.T661_40${T}123456789RC0001" "T661.T661_41${T}"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "SR&ED returns: ok"
