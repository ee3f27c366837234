#!/bin/bash
# Alberta schedules 1, 8 and 10 in whole returns: the small business deduction of a
# Canadian-controlled private corporation, the business limit shared among associated
# corporations, the political contributions credit, a loss carried back to an earlier year, and
# input the pages refuse. Figures worked out by hand from the 2013 rates: 10 % Alberta tax,
# less 7 % of the income eligible for the deduction up to the 500,000 business limit.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# Net income 120,000, all of it active business income: tax 12,000, deduction 7 % of 120,000 =
# 8,400 (page AT2 comes in by itself), 3,600 to pay: 3 %.
A="$WORK/a.t213"
"$RT" new "$A" --province 8 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --alberta-can 123456 \
  --set S1.NetEarnings=120000 --add-form AT1_1 || fail "new $A exited $?"
"$RT" forms "$A" | grep -qx "AT2${T}1" || fail "the small business deduction page was not brought in"
expect_get "$A" \
  "AT2.AT1Line007${T}120000" "AT2.AT1Line013${T}120000" "AT2.AT1Line015${T}200000" "AT2.AT2_43${T}365" \
  "AT2.AT2_45${T}500000" "AT2.AT1Line031${T}8400" "AT2.AT1SBD${T}1" "AT2.AT2_3${T}1" \
  "AT1_2.Line68A${T}12000" "AT1_2.Line70A${T}8400" "AT1_2.Line80A${T}3600"

# 800,000: tax 80,000, deduction 7 % of the 500,000 limit = 35,000; 45,000 to pay
# (3 % of 500,000 + 10 % of 300,000).
B="$WORK/b.t213"
"$RT" new "$B" --province 8 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --alberta-can 123456 \
  --set S1.NetEarnings=800000 --add-form AT1_1 || fail "new $B exited $?"
expect_get "$B" "AT2.AT1Line031${T}35000" "AT1_2.Line68A${T}80000" "AT1_2.Line80A${T}45000"

# Associated with one other corporation, sharing the base amount 60 / 40: the filer's 120,000
# is line 015, its limit 2.5 x 120,000 = 300,000, the deduction 21,000, 59,000 to pay.
C="$WORK/c.t213"
"$RT" set "$B" "$C" --add-form 'AssociateWorkchart#2' --add-form AT2_2 \
  AssociateWorkchart.Associate_CorpName#1=Filer\ Ltd AssociateWorkchart.Associate_ONAB#1=123456 \
  AssociateWorkchart.BusLimitPercent#1=60 AssociateWorkchart.Associate_CorpName#2=Sister\ Ltd \
  AssociateWorkchart.Associate_ONAB#2=222222 AssociateWorkchart.BusLimitPercent#2=40 || fail "set $C exited $?"
expect_get "$C" \
  "AT2_2.AlbertaAssociate1${T}Sister Ltd" "AT2_2.AT2_2_6${T}120000" "AT2_2.AT2_2_12${T}80000" \
  "AT2_2.ASBDAggregate${T}200000" "AT2_2.AT2AreaAUse${T}2" "AT2_2.ASBDSelf${T}120000" "AT2_2.AT1AreaB${T}120000" \
  "AT2.AT2_2${T}1" "AT2.AT1Line015${T}120000" "AT2.AT2_45${T}300000" "AT2.AT1Line031${T}21000" \
  "AT1_2.Line80A${T}59000"

# The Alberta diagnostics read the pages: the full allocation raises nothing, 90 % of it the
# caution that the business limit is incompletely allocated.
"$RT" diagnostics "$C" | grep -q "${T}AT1_D_[456]${T}" && fail "a schedule 1 diagnostic on $C"
"$RT" set "$C" "$WORK/c2.t213" AssociateWorkchart.BusLimitPercent#2=30 || fail "set c2 exited $?"
expect_get "$WORK/c2.t213" "AT2_2.ASBDAggregate${T}180000" "AT2.AT1Line015${T}120000"
"$RT" diagnostics "$WORK/c2.t213" | grep -q "^Caution${T}AT1_D_5${T}" || fail "no caution on the allocation of c2"

# A political contribution of 1,000 in 2013: 75 % of 200 + 50 % of 800 = 550, on AT1 line 074;
# 12,000 - (8,400 + 550) = 3,050 to pay.
D="$WORK/d.t213"
"$RT" set "$A" "$D" --add-form AT5 AT5.AT5_7=Alberta\ Party AT5.AT5_8=R-1 AT5.AT5_10=2013-05-01 \
  AT5.AT5_12=1000 || fail "set $D exited $?"
expect_get "$D" "AT5.AT5Line015${T}1000" "AT5.AT5_82${T}150" "AT5.AT5_83${T}400" "AT5.AT5_86${T}550" \
  "AT5.AT5_79${T}3600" "AT5.AT8Line30${T}550" "AT1_2.AT1_2_33${T}550" "AT1_2.Line80A${T}3050"

# A non-capital loss of 50,000, 20,000 of it carried back to the first previous year on
# schedule 4: the Alberta carry-back takes it, leaves 30,000, and the Alberta loss continuity
# counts it as carried back.
E="$WORK/e.t213"
"$RT" new "$E" --province 8 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --alberta-can 123456 \
  --set S1.NetEarnings=-50000 --add-form AT1_1 --add-form AT293 --add-form AT173 \
  --set SCH4_2.S4Line901=20000 || fail "new $E exited $?"
expect_get "$E" "S4.S4Line110${T}50000" "AT293.AT293_9${T}50000" "AT293.AT293_16${T}20000" \
  "AT293.AT293_14${T}2012.366" "AT293.AT293_43${T}20000" "AT293.AT293_47${T}30000" "AT293.ABNCLCB${T}20000" \
  "AT293.ABLCBDiffer${T}0" "AT173.AT173_45${T}20000"
# No contact or address on AT1 page 1: the schedule misses its mandatory items, an error.
"$RT" diagnostics "$E" | grep -q "^Error${T}AT1_D_28${T}" || fail "no error for the missing items of $E"

# Refused input: a negative contribution, letters in an amount, a percentage above 100, a date
# that does not exist, a second copy of a one-copy form. The returns keep their values.
expect_status 2 set "$D" "$WORK/x.t213" AT5.AT5_12=-5
expect_status 2 set "$D" "$WORK/x.t213" AT5.AT5_75=abc
expect_status 2 set "$C" "$WORK/x.t213" AT2_2.ABAssPerCent1=150
expect_status 2 set "$D" "$WORK/x.t213" AT5.AT5_21=2013-02-30
expect_status 2 set "$A" "$WORK/x.t213" --add-form 'AT2#2'
expect_status 2 set "$D" "$WORK/x.t213" --add-form 'AT5#2'
expect_get "$D" "AT5.AT5_12${T}1000" "AT5.AT5_75${T}" "AT5.AT8Line30${T}550"
expect_get "$C" "AT2_2.ABAssPerCent1${T}0.4"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta schedules 1, 8 and 10: ok"
