#!/bin/bash
# A CCPC with investment income that pays taxable dividends, calendar 2013: the refundable
# portion of Part I tax, the RDTOH at year end and the dividend refund.
# Amounts a real return takes from schedules are typed over the lines that read them:
#   line 300, net income 150,000 (schedule 1);
#   line 400, active business income 100,000 (schedule 7);
#   line 440, aggregate investment income 50,000 (schedule 7).
# Taxable dividends paid, 60,000, are typed on schedule 3 (line 450, to non-connected
# shareholders), from which page 6 takes them.
# Lines 460, 465 and 480 are the page's own inputs; line 608, the abatement, takes
# 10% x 150,000 = 15,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=150000 --set T2_4.Line400=100000 --set T2_6.Line440=50000 \
  --set T2_6.Line460=20000 --set T2_6.Line465=5000 \
  --set T2_6.Line480=2000 --set S3B.S3Line450=60000

# Page 4: least of A 100,000, B 150,000, C 500,000, F 500,000 = 100,000; SBD 17,000.
# Page 5: H = investment income 50,000 + SBD basis 100,000 = 150,000 = A: no reduction.
# Page 7: 38% x 150,000 = 57,000; refundable tax 6 2/3% x least of (50,000 and
#   150,000 - 100,000) = 3,333.33 -> 3,333; D = 60,333;
#   E = 17,000 + 15,000 = 32,000; Part I tax 28,333
#   (= 100,000 x 11% + 50,000 x 28% + 3,333).
# Page 6, refundable portion: A = 26 2/3% x 50,000 = 13,333; no foreign credit, C = 13,333;
#   D = 26 2/3% x (150,000 - 100,000) = 13,333; E = Part I tax 28,333; line 450 = 13,333.
# RDTOH: 20,000 - 5,000 = 15,000, plus 13,333 + 0 (Part IV) + 2,000 = 15,333: line 485 30,333.
# Dividend refund: lesser of 60,000 / 3 = 20,000 and 30,333 = 20,000.
# Ontario tax (schedule 500): 11.5% x 150,000 = 17,250 less the Ontario small business
#   deduction 7% x 100,000 (least of lines 400, 405 and 410) = 7,000: 10,250.
# Page 8: 28,333 + 10,250 - 20,000 (line 784) = 18,583 owing.
expect "$A" T2_4.SBDBasis=100000 T2_4.Line430=17000 \
  T2_5.T2_5_6=100000 T2_5.T2_5_7=50000 T2_5.T2_5_8=150000 T2_5.T2_5_9=0 T2_5.GTRCLineL=0 \
  T2_7.Line550=57000 T2_7.T2_7_20=50000 T2_7.T2_7_21=150000 T2_7.T2_7_22=100000 \
  T2_7.T2_7_23=50000 T2_7.Line604=3333 T2_7.Part1D=60333 T2_7.Part1E=32000 \
  T2_7.Pt1TaxPayable=28333 \
  T2_6.T2_6_3=13333 T2_6.T2_6_4=0 T2_6.T2_6_6=0 T2_6.T2_6_7=0 T2_6.T2_6_8=13333 \
  T2_6.T2_6_9=150000 T2_6.T2_6_10=100000 T2_6.T2_6_12=0 T2_6.T2_6_15=100000 \
  T2_6.T2_6_16=50000 T2_6.T2_6_17=13333 T2_6.T2_6_18=28333 T2_6.T2_6_20=28333 \
  T2_6.T2_6_21=28333 T2_6.Line450=13333 \
  T2_6.T2_6_26=15000 T2_6.T2_6_27=13333 T2_6.T2_6_28=0 T2_6.T2_6_30=15333 T2_6.Line485=30333 \
  T2_6.T2_6_34=20000 T2_6.T2_6_35=30333 T2_6.DividendRefund=20000 \
  T2_8.Line700=28333 T2_8.Line784=20000 T2_8.TotalCredits=20000 T2_8.ProvincialTax=10250 \
  T2_8.T2_8_31=18583 T2_8.T2Balance=18583 T2_8.T2Refund=0 T2_8.Line894= T2_8.Line896=1

# Dividends of 120,000: one third, 40,000, is more than the RDTOH, so the refund is 30,333;
# 28,333 + 10,250 - 30,333 leaves 8,250 owing: no refund code, line 896 "Yes".
run set "$A" "$B" S3B.S3Line450=120000
expect "$B" T2_6.T2_6_34=40000 T2_6.T2_6_35=30333 T2_6.DividendRefund=30333 \
  T2_8.Line784=30333 T2_8.T2_8_31=8250 T2_8.T2Refund=0 T2_8.T2Balance=8250 T2_8.Line894= \
  T2_8.Line896=1 T2_8.T2_8_40=0

# A second save and open keeps the refund and the balance.
resave "$B" "$C"
expect "$C" T2_6.Line485=30333 T2_6.DividendRefund=30333 T2_8.T2Balance=8250

# Clearing the dividends paid on schedule 3 leaves nothing to refund;
# 28,333 + 10,250 = 38,583 owing.
run set "$C" "$D" S3B.S3Line450=
expect "$D" T2_6.T2_6_34=0 T2_6.DividendRefund=0 T2_8.Line784=0 T2_8.T2Balance=38583

# The refundable portion limited by amount D (taxable income test): the same return with an SBD basis of
# 140,000 (active business income typed at 140,000) gives D = 26 2/3% x 10,000 = 2,666.67 ->
# 2,667, less than A 13,333: line 450 = 2,667; SBD 23,800; refundable tax 6 2/3% x 10,000 =
# 666.67 -> 667; tax 57,000 + 667 - 23,800 - 15,000 = 18,867; RDTOH 15,000 + 2,667 + 2,000 =
# 19,667; refund lesser of 20,000 and 19,667 = 19,667. Ontario: 17,250 less 7% x 140,000 =
# 9,800: 7,450; balance 18,867 + 7,450 - 19,667 = 6,650.
run set "$A" "$D" T2_4.Line400=140000
expect "$D" T2_4.SBDBasis=140000 T2_4.Line430=23800 T2_6.T2_6_16=10000 T2_6.T2_6_17=2667 \
  T2_6.Line450=2667 T2_7.Line604=667 T2_7.Pt1TaxPayable=18867 T2_6.Line485=19667 \
  T2_6.DividendRefund=19667 T2_8.T2_8_31=6650 T2_8.T2Refund=0

finish
