#!/bin/bash
# Schedules 13 and 141 in whole returns: reserves into schedule 1's lines 125 and 413 and net
# income, an incomplete capital gains row reported, the notes checklist's filed codes, and a
# negative balance refused. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

CCPC=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)

# Copy 1: doubtful accounts 12,000 + 3,000 = 15,000; prepaid rent 4,000 + 1,000 - 5,000 = 0.
# Copy 2: other tax reserves transferred 2,000, changes 6,000 = 8,000; a capital gains balance
# of 500 without a description. Line 125 = 12,000 + 4,000 + 1,000 + 2,000 = 19,000; line 413 =
# 15,000 + 8,000 = 23,000; net income 100,000 + 19,000 - 23,000 = 96,000. Part 1: opening
# 40,000 + 500, closing 40,000 - 10,000 + 500.
A="$WORK/a.t213"
"$RT" new "$A" "${CCPC[@]}" --add-form G140 --add-form 'S13#2' --set G140.G140_G9999=100000 \
  "--set=S13.Property1=Land sold in 2012" --set S13.RBalance1=40000 --set S13.RChange1=-10000 \
  --set S13.S13Line110=12000 --set S13.RChange8=3000 --set S13.S13Line150=4000 --set S13.S13Line155=1000 \
  --set S13.RChange10=-5000 --set 'S13.S13Line235#2=2000' --set 'S13.RChange14#2=6000' \
  --set 'S13.RBalance3#2=500' || fail "new $A exited $?"
expect_get "$A" \
  "S1.S1Line125${T}19000" "S1.S1Line413${T}23000" "S1.NetIncome${T}96000" "T2_3.Line300${T}96000" \
  "T2_2.Line213${T}1" "S13.BFReserves#2${T}40500" "S13.CFReserves#2${T}30500" "S13.InvalidS13#2${T}1" \
  "S141.S241Line0095${T}2" "S141.S241Line0198${T}3" "S141.S141Line200${T}2"
"$RT" diagnostics "$A" | grep -q "Diags_44${T}Diags${T}Capital gains reserves amounts incomplete" ||
  fail "the incomplete capital gains row was not reported"

# A designated accountant's audit report: lines 095 and 198 code 1, the reservation line 2.
B="$WORK/b.t213"
"$RT" set "$A" "$B" S141.S141_4=1 S141.S141_10=1 || fail "set $B exited $?"
expect_get "$B" "S141.S241Line0095${T}1" "S141.S241Line0198${T}1" "S141.S241Line0099${T}2"

# An opening balance is never negative: refused, the value kept.
expect_status 2 set "$A" "$WORK/c.t213" S13.RBalance2=-5

[ "$failures" -eq 0 ] && echo "reserves: all passed"
exit $((failures > 0))
