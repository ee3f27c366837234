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

finish
