#!/bin/bash
# Tax years that begin in 2012 and end in 2013: every day lies after 2011, so the 13% general
# tax reduction row alone has days and the factor of line 405 is 1/(0.38 - 0.13) = 4.
# Taxable income 1,000,000; line 608 takes 10% x 1,000,000 = 100,000 from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213"

# An Alberta professional corporation (type 6) is a CCPC: 1 July 2012 to 30 June 2013, 365
# days. SBD 17% x 500,000 = 85,000; M = 13% x 500,000 = 65,000 at line 638; tax 380,000 -
# (85,000 + 100,000 + 65,000) = 130,000. Line 896: income above 300,000, "No".
run new "$A" --province 8 --company-type 6 --fy-start 2012-07-01 --fy-end 2013-06-30 \
  --set T2_3.Line300=1000000
expect "$A" ID.CCPC=1 T2_4.CCPCAllYear=1 T2_1.T2_1_6=2012.183 T2_1.TaxYear=2013.181 \
  T2_4.Line410=500000 T2_4.SBDBasis=500000 T2_4.Line430=85000 T2_4.Line400Alberta=1000000 \
  T2_4.GeneralRateReduction_Effective=4 T2_5.T2_5_19=0 T2_5.T2_5_27=0 T2_5.T2_5_31=365 \
  T2_5.T2_5_33=365 T2_5.T2_5_9=500000 T2_5.GTRCLineL=65000 T2_5.GTRLineV=0 \
  T2_7.Line638=65000 T2_7.Line639=0 T2_7.Pt1TaxPayable=130000 \
  T2_8.Line896=0 T2_8.T2_8_40=1 T2_8.T2_8_41=2

# A short CCPC year, 1 October 2012 to 31 March 2013: 182 days, under 51 weeks.
# C = 500,000 x 182 / 365 = 249,315.07 -> 249,315; SBD 17% x 249,315 = 42,383.55 -> 42,384.
# I = 1,000,000 - 249,315 = 750,685; L = 750,685 x 182/182 x 13% = 97,589.05 -> 97,589.
# Tax 380,000 - (42,384 + 100,000 + 97,589) = 140,027.
run new "$B" --province 5 --company-type 1 --fy-start 2012-10-01 --fy-end 2013-03-31 \
  --set T2_3.Line300=1000000
expect "$B" T2_4.T2_4_38=182 T2_4.Line410=249315 T2_4.SBDBasis=249315 T2_4.Line430=42384 \
  T2_5.T2_5_9=750685 T2_5.T2_5_31=182 T2_5.T2_5_33=182 T2_5.GTRCLineL=97589 \
  T2_7.Pt1TaxPayable=140027

finish
