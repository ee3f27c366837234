#!/bin/bash
# A CCPC, calendar 2013, with portfolio dividends: Part IV tax, the RDTOH it builds, the
# dividend refund, and the summary of page 8 with instalments. Schedule 3 gives the dividends:
#   30,000 of taxable dividends from a non-connected corporation, deducted at line 320;
#   Part IV tax 33 1/3% x 30,000 = 10,000, on page 6 and at line 712;
#   taxable dividends paid 45,000 to non-connected shareholders (line 450).
# T7B has no page yet; line 840, instalments paid 5,000, is typed over, and so is line 300,
# net income 130,000 (schedule 1), of which the 30,000 of dividends are part.
# Line 608, the abatement, takes 10% x 100,000 = 10,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=130000 --set 'S3A.Dividend1=Portfolio Bank' --set S3A.DivReceived1=30000 \
  --set S3B.S3Line450=45000 --set T2_8.Line840=5000

# Page 3: B = 30,000; taxable income 100,000.
# Page 4: least of A 130,000, B 100,000, C and F 500,000 = 100,000; SBD 17,000.
# Page 5: I = 100,000 - 100,000 = 0: no reduction.
# Page 7: 38,000 - 17,000 - 10,000 = 11,000 (= 11% x 100,000).
# Page 6: no investment income, line 450 = 0; RDTOH = Part IV tax 10,000; refund lesser of
#   45,000 / 3 = 15,000 and 10,000 = 10,000.
# Ontario tax (schedule 500): 11.5% x 100,000 = 11,500 less 7% x 100,000 = 7,000: 4,500.
# Page 8: federal tax 11,000 + 10,000 = 21,000, with Ontario 25,500; credits 10,000 + 5,000 =
#   15,000; balance 10,500. A CCPC with taxable income of 300,000 or less and a balance: line 896 "Yes".
expect "$A" S3A.S3A_189=10000 S3B.PtIVTax=10000 S3B.S3Line460=45000 T2_3.Line320=30000 \
  T2_6.T2_6_28=10000 T2_6.T2_6_33=45000 T2_3.T2_3_72=30000 T2_3.TaxableIncome=100000 T2_4.SBDBasis=100000 \
  T2_4.Line430=17000 T2_5.T2_5_9=0 T2_5.GTRCLineL=0 T2_7.Pt1TaxPayable=11000 \
  T2_6.Line450=0 T2_6.T2_6_30=10000 T2_6.Line485=10000 T2_6.T2_6_34=15000 \
  T2_6.DividendRefund=10000 T2_8.Line700=11000 T2_8.Line712=10000 T2_8.FederalTax=21000 \
  T2_8.ProvincialTax=4500 T2_8.Line770=25500 T2_8.Line784=10000 T2_8.TotalCredits=15000 \
  T2_8.T2_8_31=10500 T2_8.T2Balance=10500 T2_8.T2Refund=0 T2_8.Line894= T2_8.Line896=1 T2_8.T2_8_40=0 \
  T2_8.T2_8_41=1

# Instalments of 20,000: credits 30,000, overpayment 4,500 refunded (code 1); no balance, so
# line 896 is "No" for the filing map (code 2) with neither button on.
run set "$A" "$B" T2_8.Line840=20000
expect "$B" T2_8.TotalCredits=30000 T2_8.T2_8_31=-4500 T2_8.T2Refund=4500 T2_8.T2Balance=0 \
  T2_8.Line894=1 T2_8.Line896=0 T2_8.T2_8_40=0 T2_8.T2_8_41=2

# Credits equal to the tax (instalments 15,500): nothing owed, nothing refunded, no refund code.
run set "$B" "$C" T2_8.Line840=15500
expect "$C" T2_8.T2_8_31=0 T2_8.T2Refund=0 T2_8.T2Balance=0 T2_8.Line894= T2_8.Line896=0

finish
