#!/bin/bash
# A mutual fund corporation in Ontario claims the capital gains refund of schedule 18.
# Schedule 6 and the GIFI statements hold nothing in this return, so schedule 1's amount A
# (60,000) and its taxable capital gains (40,000) are typed over: net income and taxable
# income 100,000.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

run new "$A" --province 5 --company-type 3 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S1.NetEarnings=60000 --set S1.S1CapitalGains=40000 --set T2_7.Line624=40000 \
  --set S18.S18Line101=5000 --set S18.S18Line151=1000 --set S18.S18Line162=1000000 \
  --set S18.S18Line164=50000 --set S18.S18Line166=900000 --set S18.S18Line168=20000 \
  --set S18.S18Line169=100000 --set S18.S18Line180=30000 --set S18_2.S18Line192=2000

# Part 1: B = 28% x 100,000 = 28,000; C = 28% x 40,000 = 11,200; Part I tax is above C,
# so E = 11,200; G = 5,000 + 11,200 = 16,200; I = 16,200 - 1,000 = 15,200.
# Part 2: J = 15,200 x 100/21 = 72,381; Q = 1,050,000 - 920,000 = 130,000; R = 202,381;
# T = 100,000 x 202,381 / (100,000 + 1,000,000) = 18,398.
# Part 3: U = 30,000 + 18,398 = 48,398; V = 14% = 6,776; W = lesser of I and V = 6,776,
# the T2 return's line 788; line 218 says the schedule is attached.
expect "$A" S1.NetIncome=100000 T2_3.TaxableIncome=100000 S18.S18_8=28000 S18.S18Line120=40000 \
  S18.S18_10=11200 S18.S18_12=11200 S18.S18Line160=15200 S18.S18_18=72381 S18.S18_29=202381 \
  S18.S18Line170=18398 S18.S18_34=48398 S18.S18_35=6776 S18.S18Line190=6776 T2_8.Line788=6776 \
  S18.IncludeT2S18=1 T2_2.MutualFund=1 T2_2.Line218=1 S18.S18_39=1

# Ontario, the province of the return, takes all of taxable income (share 1). With no
# taxed capital gains entered for Ontario the least amount is 0, so line 198 = 2,000 and
# NN = lesser of 2,000 and 48,398 x 7% = 3,387.86: 2,000, line 260. No other jurisdiction
# has taxable income: line 290 = 2,000, the T2 return's line 808.
expect "$A" S18_2.S18_2_4=1 S18_2.S18_2_8=14000 S18_2.S18_2_15=0 S18_2.S18Line198=2000 \
  S18_2.S18_2_25=3387.86 S18_2.S18LineNN=2000 S18_4.S18Line260=2000 S18_4.S18Line262=0 \
  S18_4.S18Line290=2000 T2_8.Line808=2000 S18_2.S18_2_28=1 S18_4.S18_4_84=1

# The refund of the previous year raised to 20,000: I = -3,800, no federal refund.
run set "$A" "$B" S18.S18Line151=20000
expect "$B" S18.S18Line160=-3800 S18.S18Line190=0 T2_8.Line788=0 T2_2.Line218=0

finish
