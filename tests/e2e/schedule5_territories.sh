#!/bin/bash
# Schedule 5 for a corporation of several jurisdictions: permanent establishments in the
# Northwest Territories and Nunavut, calendar 2013, taxable income 1,000,000, a CCPC whose
# small-business amount is 500,000 (the business limit).
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

# Salaries: NWT 300,000 and Nunavut 100,000 (G = 400,000); gross revenue: NWT 1,000,000 and
# Nunavut 3,000,000 (H = 4,000,000). Regulation 402: the average of the two shares.
# NWT: C = 300/400 x 1,000,000 = 750,000, E = 1/4 x 1,000,000 = 250,000, allocated 500,000.
# Nunavut: C = 250,000, E = 750,000, allocated 500,000.
run new "$A" --province 12 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000 --set S5.S5Line125=300000 --set S5.S5Line126=100000 \
  --set S5.S5Line165=1000000 --set S5.S5Line166=3000000 --set S5_7.S5Line898=300 \
  --set S5_7.S5_7_36=1000
expect "$A" T2_3.TaxableIncome=1000000 T2_4.SBDBasis=500000 S5.S5Line100=402 \
  S5.S5Line025=1 S5.S5Line026=1 S5.S5Line013=0 S5.S5Line129=400000 S5.S5Line169=4000000 \
  S5.S5_318=750000 S5.S5_320=250000 S5.S5_344=250000 S5.S5_346=750000 \
  S5.NWTTaxableIncome=500000 S5.NUTaxableIncome=500000 S5.AllocIncome=1000000 S5.MultipleAlloc=2

# Each territory's lower-rate part is its share of the small-business amount,
# 0.5 x 500,000 = 250,000 at 4% = 10,000; the other 250,000 is taxed at 11.5% in the NWT
# (28,750) and 12% in Nunavut (30,000). Tax before credits 78,750.
expect "$A" S5.S5_322=250000 S5.S5_323=0.04 S5.S5_324=10000 S5.S5_330=250000 S5.NWTRate=0.115 \
  S5.S5_332=28750 S5.S5_348=250000 S5.S5_350=10000 S5.S5_356=250000 S5.NvtRate=0.12 S5.S5_358=30000 \
  S5.ProvTax=78750

# Page 7: NWT 38,750 less the political contribution credit of 300 given (100 + 50% of 200 =
# 200) = 38,550; Nunavut 40,000 less the business training credit of 1,000 = 39,000.
# Line 255 = 77,550, carried to line 760 of the T2 return; nothing is refundable.
# The federal abatement: 10% of the taxable income earned in Canada, 1,000,000 = 100,000.
expect "$A" S5_7.S5Line250=38750 S5_7.S5Line700=200 S5_7.NTFTCLimit=38550 S5_7.S5Line254=38550 \
  S5_7.S5Line260=40000 S5_7.S5_7_35=40000 S5_7.S5Line264=39000 S5_7.ProvTaxf=77550 S5_7.S5_7_38=77550 \
  S5.S5Line255=77550 T2_8.Line760=77550 T2_8.Line812=0 S5.IncludeT2S5=1 T2_2.Line205=1 \
  S5.CdnTaxableIncome=1000000 T2_7.Line608=100000
# The schedule is part of the return, so its first page prints and with it all seven pages.
expect "$A" S5.S5_387=1 S5_2.S5_2_41=1 S5_4.S5_4_48=1 S5_7.S5_7_42=1

# Establishments outside Canada too: salaries 100,000 and revenue 1,000,000 (G = 500,000,
# H = 5,000,000). NWT: (600,000 + 200,000) / 2 = 400,000; Nunavut: (200,000 + 600,000) / 2 =
# 400,000; outside Canada: (200,000 + 200,000) / 2 = 200,000, so 800,000 is earned in Canada
# and the abatement is 80,000. Each territory: 200,000 at 4% (8,000) and 200,000 at 11.5%
# (23,000) or 12% (24,000); line 255 = (31,000 - 200) + (32,000 - 1,000) = 61,800.
run set "$A" "$B" S5.S5Line127=100000 S5.S5Line167=1000000
expect "$B" S5.NWTTaxableIncome=400000 S5.NUTaxableIncome=400000 S5.ForeignTaxableIncome=200000 \
  S5.CdnTaxableIncome=800000 T2_7.Line608=80000 S5.S5_324=8000 S5.S5_332=23000 S5.S5_350=8000 \
  S5.S5_358=24000 S5.ProvTax=63000 S5.S5Line255=61800 T2_8.Line760=61800 S5.MultipleAlloc=3

# A second save and open keeps every figure.
resave "$B" "$A"
expect "$A" S5.ProvTax=63000 S5.S5Line255=61800 T2_7.Line608=80000 S5_7.S5Line898=300

finish
