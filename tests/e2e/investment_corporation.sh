#!/bin/bash
# A public corporation that is an investment corporation, calendar 2013: taxable income
# 500,000 of which 100,000 are taxed capital gains (line 624). Line 608 takes
# 10% x 500,000 = 50,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

run new "$A" --province 5 --company-type 3 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=500000 --set T2_7.Line624=100000

# Page 7: A = 38% x 500,000 = 190,000; investment corporation deduction 20% x (500,000 -
# 100,000) = 80,000 (line 620). An investment corporation has no general tax reduction:
# page 5's lower section is empty and line 639 is 0. E = 50,000 + 80,000 = 130,000;
# Part I tax 60,000. Not a CCPC: no SBD, and line 896 is not answered.
# Ontario tax (schedule 500): 11.5% x 500,000 = 57,500, no Ontario small business deduction;
# balance 60,000 + 57,500 = 117,500.
expect "$A" T2_7.Line550=190000 T2_7.Line620=80000 T2_5.T2_5_35=1 T2_5.T2_5_36=0 \
  T2_5.T2_5_41=0 T2_5.T2_5_64=0 T2_5.GTRLineV=0 T2_7.Line639=0 T2_7.Part1E=130000 \
  T2_7.Pt1TaxPayable=60000 T2_4.Line430=0 T2_8.Line700=60000 T2_8.ProvincialTax=57500 T2_8.T2Balance=117500 \
  T2_8.Line896=0 T2_8.T2_8_40=0 T2_8.T2_8_41=0

# Without taxed capital gains there is no investment corporation deduction and the
# corporation takes the general tax reduction: 13% x 500,000 = 65,000 at line 639;
# tax 190,000 - 50,000 - 65,000 = 75,000.
run set "$A" "$B" T2_7.Line624=
expect "$B" T2_7.Line620=0 T2_5.T2_5_36=500000 T2_5.T2_5_41=500000 T2_5.GTRLineV=65000 \
  T2_7.Line639=65000 T2_7.Pt1TaxPayable=75000

finish
