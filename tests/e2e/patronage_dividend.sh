#!/bin/bash
# A co-operative whose schedule 16 gives a patronage dividend deduction that schedule 1
# deducts at line 416. Amount A is typed over schedule 1's cell (the GIFI statements hold
# nothing in this return).
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S1.NetEarnings=100000 --set S16.S16Line101=30000 --set S16.S16Line104=5000 \
  --set S16.S16Line110=600000 --set S16.S16Line111=400000 --set S16.S16_24=true \
  --set S16_2.S16Line114=2000

# Line 112 = 100,000 (schedule 1 before the deduction); C = 600,000 / 1,000,000 = 0.6;
# E = 60,000. Line 200 answered No: K = line 109 = 35,000, N = E + line 104 = 65,000,
# line 113 = O = 35,000. Carried forward 2,000: Q = 60,000 - (35,000 - 5,000) = 30,000,
# line 115 = 2,000; line 116 = 37,000. Net income 100,000 - 37,000 = 63,000 (line 300).
# Part 4: R 2,000 - 2,000 = 0, T = 35,000 - 35,000 = 0: nothing carried forward.
expect "$A" S16.S16Line112=100000 S16.PatronageC=0.6 S16.PatronageE=60000 S16.S16Line109=35000 \
  S16_2.PatronageK=35000 S16_2.S16_2_4=65000 S16_2.S16Line113=35000 S16_2.S16_2_13=30000 \
  S16_2.S16Line115=2000 S16_2.S16Line116=37000 S16_2.Patronage=37000 S16_2.CFPatronage=0 \
  S1.S1Line416=37000 S1.NetIncome=63000 T2_3.Line300=63000 S16.IncludeT2S16=1 T2_2.Line216=1 \
  S16.PrintS16=1 S16_2.S16_2_24=1

# Line 200 answered Yes: the whole of K is deductible (line 113 = 35,000 still, since K < N)
# and a larger carry-forward of 40,000 is capped by Q = 30,000: line 116 = 65,000, net
# income 35,000; R - line 115 = 10,000 carried forward.
run set "$A" "$B" S16.S16_24=false S16_2.S16Line114=40000
expect "$B" S16.S16Line200=1 S16_2.S16Line113=35000 S16_2.S16Line115=30000 \
  S16_2.S16Line116=65000 S1.S1Line416=65000 S1.NetIncome=35000 S16_2.CFPatronage=10000

finish
