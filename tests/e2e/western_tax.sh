#!/bin/bash
# The western provinces and the territories: a CCPC of one jurisdiction, calendar 2013,
# taxable income 600,000 of active business income, business limit 500,000. Each schedule
# taxes the 500,000 eligible for the small business deduction at its lower rate and the
# other 100,000 at its higher rate; schedule 5 takes the tax back.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

new_return() {  # FILE PROVINCE [options]
  local file="$1" province="$2"; shift 2
  run new "$file" --province "$province" --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
    --set T2_3.Line300=600000 "$@"
}

# British Columbia (9): 500,000 x 2.5 % = 12,500. The general rate rose from 10 % to 11 % on
# April 1, 2013: 100,000 x 90 / 365 x 10 % = 2,465.75 -> 2,466 and 100,000 x 275 / 365 x 11 %
# = 8,287.67 -> 8,288; tax 23,254.
new_return "$A" 9
expect "$A" T2_4.Line400=600000 T2_4.Line425=500000 S427.BCPeriod1=0 S427.BCPeriod2=1 \
  S427.S427LineH2=500000 S427.S427LineI2=100000 S427_2.S427_3_10=90 S427_2.S427_3_14=275 \
  S427_2.S427LineEE=12500 S427_2.S427_3_11=2466 S427_2.S427_3_15=8288 S427_2.BCTax427=23254 \
  S5.S5_273=23254 S5.ProvTax=23254
resave "$A" "$B"
expect "$B" S427_2.BCTax427=23254 S5.ProvTax=23254

# Saskatchewan (7), schedule 411 added: 500,000 x 2 % = 10,000 and 100,000 x 12 % = 12,000.
new_return "$A" 7 --add-form S411
expect "$A" S411.S411_7=600000 S411.S411_12=500000 S411.SKLineH1=500000 S411.SKLineI1=100000 \
  S411.S411_2_31=0 S411.S411_2_35=365 S411.S411_2_36=10000 S411.S411_2_46=12000 \
  S411.SKTax411=22000 S5.ProvTax=22000

# Schedule 400 beside it, with a royalty tax rebate of 5,000 carried into the year and no
# royalties this year: Q = 5,000, T = 22,000 - 0, U = 5,000 (line 632 of schedule 5), V = 17,000.
run set "$A" "$B" --add-form S400 S400.SaskRTRBringForward=5000
expect "$B" S400.S400_43=22000 S400.S400Line167=5000 S400.S400_45=22000 S400.SaskRTRebate=5000 \
  S400.S400_47=17000 S400.SaskRTRCarryForward=0 S400.S400_50=1 S5_5.S5Line632=5000 S5_5.S5_5_36=5000

# Yukon (10): 500,000 x 4 % = 20,000 and 100,000 x 15 % = 15,000.
new_return "$A" 10
expect "$A" S443.S443part1_1=0 S443.S443part1_2=1 S443.S443LineF1=500000 S443.S443LineG1=100000 \
  S443_2.S443LineW=20000 S443_2.S443LineX=15000 S443_2.S443LineCC=35000 S5.ProvTax=35000

# Northwest Territories (11): 500,000 x 4 % = 20,000 and 100,000 x 11.5 % = 11,500.
new_return "$A" 11
expect "$A" S461.S461_E=500000 S461.S461_F=500000 S461.S461_G=100000 S461.S461_H=20000 \
  S461.S461_I=11500 S461.S461_J=31500 S461.Print461=1 S5.ProvTax=31500

# Nunavut (19): 500,000 x 4 % = 20,000 and 100,000 x 12 % = 12,000.
new_return "$A" 19
expect "$A" S481.S481_F=500000 S481.S481_H=20000 S481.S481_I=12000 S481.S481_J=32000 S5.ProvTax=32000

# Schedule 49, Saskatchewan CCPC (business number 123456782) associated with one sister
# corporation; the work chart adds the schedule as soon as a copy allocates a limit. Last year's
# taxable incomes 300,000 + 350,000 = 650,000 (A, over 500,000) and taxable capital
# 12,000,000 + 18,000,000 = 30,000,000, B = 30,000,000 - 10,000,000 = 20,000,000. Limit
# (8,000,000 - 10 x 650,000) x (40,000,000 - 20,000,000) / 40,000,000 = 1,500,000 x 0.5 = 750,000,
# allocated 450,000 to the filer and 300,000 to the sister: line 410 750,000, the filer's 450,000.
W=AssociateWorkchart.Associate
run new "$A" --province 7 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set "${W}_Codes#1=1" --set "${W}_TIncomePrior#1=300000" --set "${W}_PriorTCapital#1=12000000" \
  --set "${W}_ExLimit#1=450000" --set "${W}_CorpName#2=Sister Holdings Ltd" \
  --set "${W}_FedBN#2=888888884RC0001" --set "${W}_Codes#2=1" --set "${W}_TIncomePrior#2=350000" \
  --set "${W}_PriorTCapital#2=18000000" --set "${W}_ExLimit#2=300000"
expect "$A" S49.S49Line425=650000 S49.S49Line495=20000000 S49.TotExpLimit=750000 S49.S49_18=450000 \
  S49.S49Line100_2="Sister Holdings Ltd" S49.S49_27=888888884RC0001 S49.S49_28=1 S49.S49_29=300000 \
  S49.S49_88=750000 S49.S49Line410=750000 S49.AssociateLimit2=450000 S49.S49Line050=2013 \
  S49.IncludeT2S49=1 T2_2.Line161=1
run diagnostics "$A"
grep -q "Expenditure limit allocated exceeds" "$WORK/out" && fail "allocation within the limit reported as over it"
# The sister's share raised to 400,000: 850,000 allocated, line 410 stays at the limit and the
# diagnostics report the allocation over the limit.
run set "$A" "$B" "${W}_ExLimit#2=400000"
expect "$B" S49.TotalExpLimit=850000 S49.S49_88=750000 S49.S49Line410=750000 S49.AssociateLimit2=450000 \
  Diags.Diags_60=1
run diagnostics "$B"
grep -q "Expenditure limit allocated exceeds" "$WORK/out" || fail "allocation over the limit not reported"

# Schedule 44 on two copies: a complete transfer on row 1 of the second copy attaches the
# schedule from that copy on (line 163 of the T2 return); the name alone on row 2 of the first
# copy is an incomplete row, reported through the last copy.
run new "$A" --province 7 --add-form "S44#2" --set "S44.S44Name1#2=Maple Holdings Ltd" \
  --set "S44.S44_9#2=123456782RC0001" --set "S44.S44Date1#2=2013-05-31" --set "S44.S44Name2#1=Half Done Inc"
expect "$A" "S44.S44Page#2=2" "S44.IncludeT2S44#1=0" "S44.IncludeT2S44#2=1" "S44.S44_1#1=0" T2_2.Line163=1 \
  "S44.S44_12#2=123456782RC0001" "S44.S44_8#2=Maple Holdings Ltd*FI*123456782RC0001" "S44.S44_7#2=2013.151" \
  "S44.InvalidS44#1=1" Diags2.Diags2_38=1
run diagnostics "$A"
grep -q "Non-arm's length transaction information incomplete" "$WORK/out" || fail "incomplete schedule 44 row not reported"

finish
