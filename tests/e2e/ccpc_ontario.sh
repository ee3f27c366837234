#!/bin/bash
# A Canadian-controlled private corporation in Ontario, calendar 2013, taxable income
# 100,000 and nothing else: the whole of it is small-business income.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

# Line 300 would come from schedule 1 (net income); it is typed over the calculated line.
run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=100000 --set "ID.Product1=Consulting services" --set ID.PPercent1=100 \
  --set ID.IncorporationDate=2005-03-15 --set "ID.Mail1=100 King Street West"

# Identification: type 1 is a CCPC; the year runs from day 1 to day 365 of 2013; pages 1
# and 3 copy the mailing address and the product line.
expect "$A" ID.CCPC=1 T2_1.T2_1_6=2013.001 T2_1.TaxYear=2013.365 T2_4.T2_4_38=365 \
  "T2_1.sanCalc84=100 King Street West" T2_1.TaxExempt=0 \
  "T2_3.sanCalc98=Consulting services" T2_3.sanCalc101=1 ID.IncorporationDate=2005.074

# Page 3: no deductions, so taxable income (Z) = line 360 = line 300 = 100,000.
# Page 4: A = line 300 (no schedule 7) = 100,000; B = line 360 = 100,000; C = 500,000 (not
# associated, full year); no taxable capital, so E = 0 and F = C.
# Least of A, B, C, F = 100,000; G = 17% x 100,000 = 17,000.
# The factor 1/(0.38 - X) of line 405: the whole year is after 2011, X = 13%, 1/0.25 = 4.
expect "$A" T2_3.TaxableIncome=100000 T2_3.Line360=100000 \
  T2_4.CCPCAllYear=1 T2_4.Line400=100000 T2_4.Line405=100000 T2_4.Line410=500000 \
  T2_4.Line415=0 T2_4.T2LineE=0 T2_4.Line425=500000 T2_4.SBDBasis=100000 T2_4.T2_4_17=100000 \
  T2_4.Line430=17000 T2_4.T2Line4=500000 T2_4.GeneralRateReduction_Effective=4

# Page 5 (CCPC section): A = 100,000; F = SBD basis 100,000; H = 100,000; I = 0, so the
# 13% row gives 0 and M = 0. Only the 2012-onward row has days (365). The section for other
# corporations is off.
expect "$A" T2_5.T2_5_1=1 T2_5.T2_5_2=100000 T2_5.T2_5_6=100000 T2_5.T2_5_8=100000 \
  T2_5.T2_5_9=0 T2_5.T2_5_19=0 T2_5.T2_5_27=0 T2_5.T2_5_31=365 T2_5.T2_5_33=365 \
  T2_5.T2_5_32=0 T2_5.GTRCLineL=0 T2_5.T2_5_35=0 T2_5.T2_5_36=0 T2_5.GTRLineV=0

# Page 6: no investment income, no RDTOH, no dividends.
expect "$A" T2_6.Line440=0 T2_6.Line450=0 T2_6.Line485=0 T2_6.DividendRefund=0

# Schedule 5: no amounts on its grid, so the province of the return (Ontario) takes the whole
# taxable income; none of it is earned outside Canada. Line 608 takes 10% x 100,000 = 10,000.
expect "$A" S5.ONTaxableIncome=100000 S5.ForeignTaxableIncome=0 S5.CdnTaxableIncome=100000 \
  S5.AllocIncome=100000 S5.MultipleAlloc=0 S5.S5Line100=402
# The Ontario tax of schedule 500 (below) stands on page 4 and differs from the basic tax of
# line 270, so the schedule is included and prints, its Ontario page with it.
expect "$A" S5.IncludeT2S5=1 S5.S5_387=1 S5_4.S5_4_48=1

# Base 38% x 100,000 = 38,000; no refundable tax on investment income.
# Deductions: SBD 17,000, abatement 10,000, no general reduction.
# Part I tax = 38,000 - 27,000 = 11,000 (the 11% small-business rate).
expect "$A" T2_7.Line550=38000 T2_7.Line604=0 T2_7.Part1D=38000 T2_7.T2_7_26=17000 \
  T2_7.Line608=10000 T2_7.Line638=0 T2_7.Line639=0 T2_7.Part1E=27000 T2_7.Pt1TaxPayable=11000

# Ontario tax (schedule 500): 11.5% x 100,000 = 11,500 less the Ontario small business
# deduction 7% x 100,000 = 7,000: 4,500 (schedule 5 line 290, page 8 line 760).
# Page 8: federal tax 11,000 and Ontario tax 4,500; no credits; balance 15,500.
# A CCPC with a balance and taxable income of 300,000 or less ticks "Yes" at line 896.
expect "$A" T2_8.Line700=11000 T2_8.FederalTax=11000 T2_8.ProvincialTax=4500 T2_8.Line770=15500 \
  T2_8.TotalCredits=0 T2_8.T2_8_31=15500 T2_8.T2Balance=15500 T2_8.T2Refund=0 T2_8.Line894= \
  T2_8.Line896=1 T2_8.T2_8_40=0 T2_8.T2_8_41=1

# A second save and open keeps every figure.
resave "$A" "$B"
expect "$B" T2_3.Line300=100000 T2_4.Line430=17000 T2_7.Pt1TaxPayable=11000 T2_8.T2Balance=15500 \
  "T2_3.sanCalc98=Consulting services"

# A deduction typed on the page itself: line 370 (income exempt under
# 149(1)(t)) of 20,000 leaves taxable income 80,000. B = 360 - 370 = 80,000 < A, so the SBD is
# 17% x 80,000 = 13,600; base 30,400; abatement 10% x 80,000 = 8,000; tax 30,400 - 21,600 = 8,800.
# Ontario: 11.5% x 80,000 = 9,200 less 7% x 80,000 = 5,600: 3,600; balance 12,400.
run set "$B" "$A" T2_3.Line370=20000
expect "$A" T2_3.TaxableIncome=80000 T2_4.Line405=80000 T2_4.SBDBasis=80000 T2_4.Line430=13600 \
  T2_7.Line550=30400 T2_7.Line608=8000 T2_7.Pt1TaxPayable=8800 T2_8.T2Balance=12400

# Exempt under 149(1)(e) (chosen on the identification page): no Part I tax at all; the base
# amount is 0 and the deductions have nothing to reduce. Exempt under 149(1)(t) (an insurer of
# farmers or fishermen), the base stays 38% x 80,000 = 30,400.
run set "$A" "$B" ID.Exempt1491e=true
expect "$B" T2_1.Line085=1 T2_1.TaxExempt=1 T2_7.Line550=0 T2_7.Pt1TaxPayable=0 T2_8.Line700=0
run set "$A" "$B" ID.Exempt1491t=true
expect "$B" T2_1.Line085=3 T2_1.TaxExempt=1 T2_7.Line550=30400 T2_7.Pt1TaxPayable=8800

finish
