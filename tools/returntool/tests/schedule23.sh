#!/bin/bash
# Schedule 23 in whole returns: two associated CCPCs share the 500,000 business limit through
# the work chart, schedule 23 lists them and line 410 takes the filer's share. Figures worked
# out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213" E="$WORK/e6.t213"

# The filer (work-chart copy 1, code 1) takes 60 % and Birch Holdings (code 1, calendar 2013)
# 40 % of 500,000: 300,000 and 200,000. Taxable income and active business income are
# 400,000, so the business limit is the least amount: 17 % of 300,000 = 51,000.
group=(--company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782
  --add-form 'AssociateWorkchart#2'
  --set AssociateWorkchart.Associate_Codes=1 --set AssociateWorkchart.BusLimitPercent=60
  --set 'AssociateWorkchart.Associate_Codes#2=1' --set 'AssociateWorkchart.Associate_CorpName#2=Birch Holdings Inc.'
  --set 'AssociateWorkchart.Associate_FedBN#2=987654324RC0001'
  --set 'AssociateWorkchart.Associate_TaxStart#2=2013-01-01' --set 'AssociateWorkchart.Associate_TaxEnd#2=2013-12-31'
  --set 'AssociateWorkchart.BusLimitPercent#2=40' --set T2_3.Line300=400000)
"$RT" new "$A" "${group[@]}" || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S23${T}1$" || fail "the work chart did not bring in one copy of schedule 23"
expect_get "$A" \
  "S23.S23_20${T}123456782RC" \
  "S23.S23_22${T}1" \
  "S23.BusLimit1${T}300000" \
  "S23.S23_35${T}Birch Holdings Inc." \
  "S23.S23_40${T}987654324RC0001" \
  "S23.S23_44${T}500000" \
  "S23.BusLimit2${T}200000" \
  "S23.S23_115${T}500000" \
  "S23.AssociateLimit1${T}300000" \
  "S23.SBDothers${T}200000" \
  "S23.S23Line050${T}2013" \
  "S23.S23_12${T}2" \
  "T2_2.IncludeT2S23${T}1" \
  "T2_4.Line400${T}400000" \
  "T2_4.Line405${T}400000" \
  "T2_4.Line410${T}300000" \
  "T2_4.Line425${T}300000" \
  "T2_4.Line430${T}51000"
"$RT" diagnostics "$A" | grep -q "${T}Associate_SBDLimit${T}" && fail "a 100 % allocation is reported as exceeding the limit"

# Birch raised to 60 %: 600,000 allocated in all, which the diagnostics report; the filer
# keeps its 300,000.
"$RT" set "$A" "$B" 'AssociateWorkchart.BusLimitPercent#2=60' || fail "set $B exited $?"
expect_get "$B" "S23.BusLimit2${T}300000" "S23.S23_115${T}600000" "T2_4.Line410${T}300000"
"$RT" diagnostics "$B" | grep -q "^Error${T}Associate_SBDLimit${T}AssociateWorkchart.BusLimitPercent${T}" ||
  fail "an allocation above 500,000 is not reported"

# Six corporations listed: a second copy of schedule 23 comes in for the sixth, and the
# filer's share still reaches line 410 from the last copy.
"$RT" set "$A" "$E" --add-form 'AssociateWorkchart#6' 'AssociateWorkchart.Associate_Codes#3=3' \
  'AssociateWorkchart.Associate_Codes#4=3' 'AssociateWorkchart.Associate_Codes#5=3' \
  'AssociateWorkchart.Associate_Codes#6=3' || fail "set $E exited $?"
"$RT" forms "$E" | grep -q "^S23${T}2$" || fail "six corporations did not give two copies of schedule 23"
expect_get "$E" "S23.S23Count_1#2${T}5" "S23.S23_22#2${T}3" "S23.S23Page#2${T}2" "S23.AssociateLimit1#2${T}300000" \
  "T2_4.Line410${T}300000"

# A taxation year of 181 days (to 30 June 2013): the filer's year lies wholly after 2008, so
# its limit before the allocation is 500,000 and its share 300,000; line 410 prorates it,
# 300,000 x 181 / 365 = 148,767.123287671232...
# (38 digits kept on schedule 23, whole dollars on line 410), and the small business deduction is 17 % of 148,767.
short=("${group[@]}")
short[5]=2013-06-30
"$RT" new "$C" "${short[@]}" || fail "new $C exited $?"
expect_get "$C" "S23.AssociateLimit1${T}300000" "S23.ProRatedBusLimit${T}148767.12328767123287671232876712328767" \
  "T2_4.Line410${T}148767" "T2_4.Line430${T}25290"

# A corporation that is not a CCPC: schedule 23 does not apply, which its diagnostic says.
"$RT" new "$D" --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S23 || fail "new $D exited $?"
"$RT" diagnostics "$D" | grep -q "^Error${T}S23_128${T}S23${T}Schedule 23 is not required" ||
  fail "schedule 23 of a corporation that is not a CCPC is not reported"

# A business number that fails its check digit is refused, and nothing is saved.
"$RT" new "$WORK/e.t213" --bn 123456789 2>/dev/null; [ $? -eq 2 ] || fail "a bad --bn was not refused"
[ -e "$WORK/e.t213" ] && fail "a return was saved with a bad --bn"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "schedule 23 returns: ok"
