#!/bin/bash
# Schedule 7 and the bonds work chart in whole returns: aggregate investment income to line
# 440 and the refundable portion of Part I tax, a partnership's active business income to the
# small business deduction, and bad input refused. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

CCPC=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)

# Bonds sold for 30,000 with a cost of 10,000: a gain of 20,000, a taxable capital gain of
# 10,000 (amount A). Interest of 20,000 at line 032: L 20,000, O = 30,000 = line 440.
# Net income 30,000: refundable portion A = 26 2/3 % of 30,000 = 8,000; D = 26 2/3 % of
# taxable income 30,000 less no small business amount = 8,000; E = Part I tax 11,400 less
# the 3,000 abatement plus 6 2/3 % of 30,000 = 10,400. Line 450 is the least, 8,000.
A="$WORK/a.t213"
"$RT" new "$A" "${CCPC[@]}" --add-form S6W3 --add-form S7 --set S6W3.S6W3_5=30000 --set S6W3.S6W3_6=10000 \
  --set S7.S7Line032=20000 --set T2_3.Line300=30000 || fail "new $A exited $?"
expect_get "$A" \
  "S6W3.S6W3_8${T}20000" "S6W3.BondProceeds${T}30000" "S6_2.BondProceeds6${T}30000" \
  "S6_4.NetCapitalGains${T}10000" "S7.S7Line002${T}10000" "S7.S7_12${T}10000" "S7.S7_26${T}20000" \
  "S7.AggInvestmentIncome${T}30000" "S7.IncludeT2S7${T}1" "T2_6.Line440${T}30000" "T2_6.T2_6_3${T}8000" \
  "T2_6.T2_6_17${T}8000" "T2_6.T2_6_21${T}10400" "T2_6.Line450${T}8000"
"$RT" forms "$A" | grep -q "^S6${T}1$" || fail "the bonds work chart did not bring schedule 6 in"

# A partnership with active business income of 1,000,000, the corporation's share 600,000,
# over the whole of 2013: the business limit prorated to 600,000 / 1,000,000 x 500,000 =
# 300,000 (G), I = 300,000 = line 400, line 450 = 600,000 - 300,000. Net income 600,000:
# active business income R 600,000 less line 450 = 300,000 on line 400 of the T2 return;
# the small business deduction is 17 % of the least of 300,000, 600,000 and 500,000: 51,000.
B="$WORK/b.t213"
"$RT" new "$B" "${CCPC[@]}" --add-form S7 "--set=S7_2.Partnership1=West Ltd" --set S7_2.S7_2_9=1000000 \
  --set S7_2.S7_2_10=600000 --set S7_3.PFYStart1=2013-01-01 --set S7_3.PFYEnd1=2013-12-31 \
  --set T2_3.Line300=600000 || fail "new $B exited $?"
expect_get "$B" \
  "S7_2.S7_2_39${T}600000" "S7_2.S7_2_40${T}365" "S7_2.S7_2_41${T}300000" "S7_2.S7_2_42${T}300000" \
  "S7_2.S7_2_43${T}300000" "S7_2.S7Line350${T}600000" "S7_2.S7Line400${T}300000" "S7_3.S7LineM${T}600000" \
  "S7_3.S7Line450${T}300000" "S7_3.S7LineR${T}600000" "S7_3.CanadianABI${T}300000" \
  "T2_4.Line400${T}300000" "T2_4.Line430${T}51000"

# The diagnostics read the real cells: exempt income of 25,000 above line 032's 20,000 is
# reported (S7_63); the small business deduction of return B is backed by schedule 7.
"$RT" diagnostics "$A" | grep -q "S7_63" && fail "S7_63 reported while line 032 covers K"
"$RT" set "$A" "$WORK/k.t213" S7.S7Line042=25000 || fail "set k exited $?"
"$RT" diagnostics "$WORK/k.t213" | grep -q "S7_63" || fail "line 032 below K not reported"
"$RT" diagnostics "$B" | grep -q "T2Line207Error" && fail "schedule 7 reported incomplete for B"

# Bad input: a negative amount where none is allowed, letters in an amount, an impossible
# date, a second copy of the one-copy schedule, a work chart past its copy limit and a
# computed cell; each is refused with one message and nothing is saved.
expect_status 2 set "$A" "$WORK/x.t213" S6W3.S6W3_5=-5
expect_status 2 set "$A" "$WORK/x.t213" S7.S7Line082=-1
expect_status 2 set "$A" "$WORK/x.t213" S7_2.S7Line001=abc
expect_status 2 set "$B" "$WORK/x.t213" S7_3.PFYEnd1=2013-02-30
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S7#2"
expect_status 2 set "$A" "$WORK/x.t213" --add-form "S6W4#1000"
expect_status 2 set "$A" "$WORK/x.t213" S7.IncludeT2S7=1
[ -e "$WORK/x.t213" ] && fail "a refused edit saved a file"
"$RT" set "$B" "$WORK/y.t213" S7_2.S7_2_38=-100000 || fail "a negative adjustment refused"
expect_get "$WORK/y.t213" "S7_2.S7_2_39${T}500000" "S7_2.S7_2_43${T}300000"

# Rolled forward, the partnership keeps its name; its amounts and dates start anew.
"$RT" rollforward "$B" "$WORK/rb.t213" || fail "rollforward $B exited $?"
expect_get "$WORK/rb.t213" "S7_2.Partnership1${T}West Ltd" "S7_2.S7_2_10${T}" "S7_3.PFYEnd1${T}"

[ "$failures" -eq 0 ] && echo "investment income: all passed"
exit $((failures > 0))
