#!/bin/bash
# A CCPC associated with one other corporation, calendar 2013, taxable income 1,000,000: the
# business limit reduction for the taxable capital of the associated group, entered in the
# associated corporations work chart (copy 1 the filer, copy 2 its associate).
# Schedule 23 has no page yet, so the limit stays 500,000 (not shared); line 608 takes
# 10% x 1,000,000 = 100,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000 \
  --set "AssociateWorkchart.Associate_Codes#1=1" \
  --set "AssociateWorkchart.Associate_TaxableCapital#1=6000000" \
  --set "AssociateWorkchart.Associate_CorpName#2=Sister Holdings Ltd" \
  --set "AssociateWorkchart.Associate_Codes#2=1" \
  --set "AssociateWorkchart.Associate_TaxableCapital#2=6000000"

# Group capital 6,000,000 + 6,000,000 = 12,000,000: D = 2,000,000 x 0.225% = 4,500;
# E = 500,000 x 4,500 / 11,250 = 200,000; F = 300,000; SBD 17% x 300,000 = 51,000.
# Page 5: I = 700,000, M = 91,000. Tax 380,000 - (51,000 + 100,000 + 91,000) = 138,000.
expect "$A" "AssociateWorkchart.Assoc_SelfAssociated#1=1" \
  "AssociateWorkchart.Associate_CumCapital#2=12000000" T2_3.numAssociates=2 \
  T2_4.Line410=500000 T2_4.Line415=4500 T2_4.Line420=11250 T2_4.T2LineE=200000 \
  T2_4.Line425=300000 T2_4.SBDBasis=300000 T2_4.Line430=51000 T2_5.T2_5_9=700000 \
  T2_5.GTRCLineL=91000 T2_7.Pt1TaxPayable=138000

# The associate's capital raised to 9,000,000: 15,000,000 in all, D = 11,250, E = C, F = 0:
# no SBD; M = 13% x 1,000,000 = 130,000; tax 150,000.
run set "$A" "$B" "AssociateWorkchart.Associate_TaxableCapital#2=9000000"
expect "$B" T2_4.Line415=11250 T2_4.T2LineE=500000 T2_4.Line425=0 T2_4.Line430=0 \
  T2_5.GTRCLineL=130000 T2_7.Pt1TaxPayable=150000

finish
