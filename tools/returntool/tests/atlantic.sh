#!/bin/bash
# The Prince Edward Island and Nova Scotia schedules in whole returns: the island's tax before
# credits at both rates. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213"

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

[ "$failures" = 0 ] || exit 1
