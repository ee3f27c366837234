#!/bin/bash
# A CCPC with investment income and foreign tax credits: the refundable portion of Part I tax
# takes from taxable income the non-business credit (line 632) grossed up by 100/35 (25/9 for a
# year that began before November 2011) and the business credit (line 636) times the factor
# 1/(0.38 - X) of page 4, X being the general rate reduction prorated by calendar year.
# Amounts a real return takes from schedules are typed over the lines that read them:
#   line 300, net income 150,000 (schedule 1); line 400, active business income 100,000
#   (schedule 7); line 440, aggregate investment income 50,000 and line 445, foreign investment
#   income 3,000 (schedule 7); lines 632 and 636, the foreign credits 900 and 100 (schedule 21).
# Line 608, the abatement, takes 10% x 150,000 = 15,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" S="$WORK/straddle.t213"
typed=(--set T2_3.Line300=150000 --set T2_4.Line400=100000 --set T2_6.Line440=50000
  --set T2_6.Line445=3000 --set T2_7.Line632=900 --set T2_7.Line636=100)

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 "${typed[@]}"

# Page 7: 38% x 150,000 = 57,000; refundable tax 6 2/3% x least of (50,000 and 150,000 -
#   100,000) = 3,333; D = 60,333. E = SBD 17,000 + 15,000 + 900 + 100 = 33,000; tax 27,333.
#   Room for the non-business credit 60,333 - 32,000 = 28,333; for the business credit
#   28,333 - 900 = 27,433; for the investment tax credit 60,333 - 33,000 = 27,333.
# Page 6: A = 26 2/3% x 50,000 = 13,333; 9 1/3% x 3,000 = 280; B = 900 - 280 = 620;
#   C = 12,713. Deductions from taxable income 150,000: SBD basis 100,000;
#   900 x 100/35 = 2,571.43 -> 2,571; 2013 lies after 2011, X = 13%: 100 x 1/0.25 = 400.00;
#   total 102,971; 150,000 - 102,971 = 47,029; D = 26 2/3% = 12,541.07 -> 12,541;
#   E = 27,333; line 450 = 12,541.
expect "$A" T2_4.SBDBasis=100000 T2_4.GeneralRateReduction_Effective=4 \
  T2_7.Line604=3333 T2_7.Part1D=60333 T2_7.Part1E=33000 T2_7.Pt1TaxPayable=27333 \
  T2_7.NBFTCRoom=28333 T2_7.BFTCRoom=27433 T2_7.ITCPart1Tax=27333 \
  T2_6.T2_6_3=13333 T2_6.T2_6_4=900 T2_6.T2_6_6=280 T2_6.T2_6_7=620 T2_6.T2_6_8=12713 \
  T2_6.T2_6_11=900 T2_6.T2_6_12=2571 T2_6.T2_6_13=100 T2_6.T2_6_14=400 T2_6.T2_6_15=102971 \
  T2_6.T2_6_16=47029 T2_6.T2_6_17=12541 T2_6.T2_6_21=27333 T2_6.Line450=12541 \
  T2_6.Line485=12541

# A second save and open keeps the figures.
resave "$A" "$B"
expect "$B" T2_6.T2_6_12=2571 T2_6.T2_6_14=400 T2_6.Line450=12541

# Clearing line 636 hands it back to schedule 21 (blank): 150,000 - 102,571 = 47,429;
# D = 12,647.73 -> 12,648; tax 60,333 - 32,900 = 27,433; line 450 = 12,648.
run set "$B" "$C" T2_7.Line636=
expect "$C" T2_6.T2_6_13=0 T2_6.T2_6_14=0 T2_6.T2_6_15=102571 T2_6.T2_6_17=12648 \
  T2_7.Pt1TaxPayable=27433 T2_6.Line450=12648

# A year from 1 July 2011 to 30 June 2012 (366 days) began before November 2011: line 632
# counts at 25/9: 900 x 25/9 = 2,500. X = 184/366 x 11.5% + 182/366 x 13%, so the factor is
# 366 / (0.38 x 366 - 44.82) = 366 / 94.26 = 3.882877...: 100 x 3.882877 = 388.29 (two
# decimals kept). Total 102,888.29; 150,000 - 102,888.29 = 47,111.71; D = 12,563.12 -> 12,563,
# less than C 12,713 and E 27,333: line 450 = 12,563.
run new "$S" --province 5 --company-type 1 --fy-start 2011-07-01 --fy-end 2012-06-30 "${typed[@]}"
expect "$S" T2_5.T2_5_27=184 T2_5.T2_5_31=182 T2_6.T2_6_12=2500 T2_6.T2_6_14=388.29 \
  T2_6.T2_6_15=102888.29 T2_6.T2_6_16=47111.71 T2_6.T2_6_17=12563 T2_6.Line450=12563

finish
