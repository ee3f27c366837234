#!/bin/bash
# Taxable income of 1,000,000, calendar 2013: the general tax reduction of 13% on the income
# taxed at the full rate, for a CCPC (above its business limit) and for other corporations.
# Line 608 takes 10% x 1,000,000 = 100,000 from schedule 5 (all of it earned in Ontario).
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
C="$WORK/ccpc.t213" O="$WORK/other.t213" X="$WORK/x.t213"

run new "$C" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000

# Page 4: A = B = 1,000,000, C = F = 500,000; SBD = 17% x 500,000 = 85,000.
# Page 5: A = 1,000,000, F = 500,000, H = 500,000, I = 500,000; 2013 lies after 2011, so only
# the 13% row has days: 500,000 x 365/365 x 13% = 65,000 = M, deducted at line 638.
# Page 7: 38% x 1,000,000 = 380,000 - (85,000 + 100,000 + 65,000) = 130,000
#   (= 500,000 x 11% + 500,000 x 15%).
# Page 6: D = 8/30 x (1,000,000 - 500,000) = 133,333.33 -> 133,333; E = Part I tax 130,000;
#   no investment income, so line 450 = 0.
# Page 8: taxable income above 300,000: line 896 "No". Ontario tax (schedule 500): 11.5% x
#   1,000,000 = 115,000 less the Ontario small business deduction 7% x 500,000 = 35,000:
#   80,000; balance 130,000 + 80,000 = 210,000.
ccpc_full_limit=(T2_4.Line400=1000000 T2_4.Line405=1000000 T2_4.Line410=500000 T2_4.Line425=500000
  T2_4.SBDBasis=500000 T2_4.Line430=85000
  T2_5.T2_5_2=1000000 T2_5.T2_5_6=500000 T2_5.T2_5_8=500000 T2_5.T2_5_9=500000
  T2_5.T2_5_18=0 T2_5.T2_5_26=0 T2_5.T2_5_30=500000 T2_5.T2_5_31=365 T2_5.T2_5_33=365
  T2_5.T2_5_20=0 T2_5.T2_5_28=0 T2_5.T2_5_32=65000 T2_5.GTRCLineL=65000
  T2_5.T2_5_36=0 T2_5.T2_5_41=0 T2_5.GTRLineV=0
  T2_6.T2_6_9=1000000 T2_6.T2_6_10=500000 T2_6.T2_6_17=133333 T2_6.T2_6_21=130000 T2_6.Line450=0
  T2_7.Line550=380000 T2_7.T2_7_26=85000 T2_7.Line638=65000 T2_7.Line639=0 T2_7.Part1E=250000
  T2_7.Pt1TaxPayable=130000
  T2_8.Line700=130000 T2_8.ProvincialTax=80000 T2_8.T2Balance=210000 T2_8.Line896=0 T2_8.T2_8_40=1 T2_8.T2_8_41=2)
expect "$C" "${ccpc_full_limit[@]}"

# Business limit reduction for taxable capital: the prior year's capital (check box and amount
# on page 4) of 12,000,000 gives D = (12,000,000 - 10,000,000) x 0.225% = 4,500;
# E = 500,000 x 4,500 / 11,250 = 200,000; F = 300,000; SBD = 17% x 300,000 = 51,000.
# Page 5: I = 1,000,000 - 300,000 = 700,000; M = 13% x 700,000 = 91,000.
# Part I tax: 380,000 - (51,000 + 100,000 + 91,000) = 138,000 (= 300,000 x 11% + 700,000 x 15%).
run set "$C" "$X" T2_4.T2_4_24=true T2_4.T2_4_25=12000000
expect "$X" T2_4.Line415=4500 T2_4.T2_4_8=500000 T2_4.Line420=11250 T2_4.T2LineE=200000 \
  T2_4.Line425=300000 T2_4.SBDBasis=300000 T2_4.Line430=51000 \
  T2_5.T2_5_9=700000 T2_5.GTRCLineL=91000 T2_7.Line638=91000 T2_7.Pt1TaxPayable=138000

# Capital of 15,000,000: D = 11,250 = the divisor, E = C, F = 0: no SBD; the whole income gets
# the reduction, 130,000, and the tax is 15%: 150,000.
run set "$X" "$X.2" T2_4.T2_4_25=15000000
expect "$X.2" T2_4.Line415=11250 T2_4.T2LineE=500000 T2_4.Line425=0 T2_4.SBDBasis=0 \
  T2_4.Line430=0 T2_5.GTRCLineL=130000 T2_7.Pt1TaxPayable=150000

# Control acquired in the year (type changed on 1 July 2013): not a CCPC throughout the year,
# so no SBD and no business limit; the reduction moves to the section for other corporations
# (line 639): 13% x 1,000,000 = 130,000; tax 380,000 - 100,000 - 130,000 = 150,000.
# The return is still of type 1, so line 896 is answered ("No": income over 300,000).
run set "$C" "$X.3" ID.DateChanged=2013-07-01
expect "$X.3" T2_4.CCPCAllYear=0 T2_4.Line400=0 T2_4.Line410=0 T2_4.SBDBasis=0 T2_4.Line430=0 \
  T2_5.T2_5_1=0 T2_5.GTRCLineL=0 T2_5.T2_5_35=1 T2_5.T2_5_36=1000000 T2_5.GTRLineV=130000 \
  T2_7.Line638=0 T2_7.Line639=130000 T2_7.Pt1TaxPayable=150000 T2_8.T2_8_40=1 T2_8.T2_8_41=2

# A change dated on the first day of the year leaves it a CCPC throughout the year.
run set "$X.3" "$X.4" ID.DateChanged=2013-01-01
expect "$X.4" "${ccpc_full_limit[@]}"

# Another private corporation (type 2): no SBD; the reduction of the lower section,
# 1,000,000 x 365/365 x 13% = 130,000, goes on line 639; tax 150,000. Line 896 is for CCPCs.
run new "$O" --province 5 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000
expect "$O" ID.CCPC=0 T2_4.CCPCAllYear=0 T2_4.Line400=0 T2_4.Line405=0 T2_4.Line410=0 \
  T2_4.SBDBasis=0 T2_4.Line430=0 T2_4.T2Line4=500000 \
  T2_5.T2_5_1=0 T2_5.T2_5_2=0 T2_5.T2_5_9=0 T2_5.GTRCLineL=0 \
  T2_5.T2_5_35=1 T2_5.T2_5_36=1000000 T2_5.T2_5_40=0 T2_5.T2_5_41=1000000 \
  T2_5.T2_5_51=0 T2_5.T2_5_59=0 T2_5.T2_5_62=1000000 T2_5.T2_5_63=365 T2_5.T2_5_65=365 \
  T2_5.T2_5_64=130000 T2_5.GTRLineV=130000 \
  T2_6.Line450=0 T2_6.T2_6_9=0 \
  T2_7.Line550=380000 T2_7.Line604=0 T2_7.T2_7_26=0 T2_7.Line638=0 T2_7.Line639=130000 \
  T2_7.Part1E=230000 T2_7.Pt1TaxPayable=150000 \
  T2_8.ProvincialTax=115000 T2_8.T2Balance=265000 T2_8.Line896=0 T2_8.T2_8_40=0 T2_8.T2_8_41=0

# Personal services business income typed at line 434 (page 5), counted for a year that starts
# after October 2011: 200,000 leaves T = 800,000, W = 13% x 800,000 = 104,000; tax 380,000 -
# 100,000 - 104,000 = 176,000.
run set "$O" "$O.2" T2_5.T2Line434=200000
expect "$O.2" T2_5.vT2Line434=200000 T2_5.T2_5_40=200000 T2_5.T2_5_41=800000 \
  T2_5.GTRLineV=104000 T2_7.Pt1TaxPayable=176000

# A cooperative (type 4 described as "Cooperative"): the CCPC computation applies to it although
# it is not a CCPC throughout the year: SBD 85,000, M = 65,000, but M goes on line 639, not 638.
# Tax 380,000 - (85,000 + 100,000 + 65,000) = 130,000. Line 896 is not for its type.
# Another private corporation pays the whole Ontario basic tax, 11.5% x 1,000,000 = 115,000.
run new "$WORK/coop.t213" --province 5 --company-type 4 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000 --set ID.CorpOther=Cooperative
expect "$WORK/coop.t213" ID.T2_4TypeCorp=1 ID.CCPC=0 T2_4.CCPCAllYear=0 T2_4.SBDBasis=500000 \
  T2_4.Line430=85000 T2_5.T2_5_1=1 T2_5.GTRCLineL=65000 T2_5.T2_5_35=0 T2_5.GTRLineV=0 \
  T2_7.Line638=0 T2_7.Line639=65000 T2_7.Pt1TaxPayable=130000 T2_8.Line896=0 T2_8.T2_8_41=0

finish
