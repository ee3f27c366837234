#!/bin/bash
# Short tax years of a CCPC: the business limit is prorated by days / 365 when the year is
# shorter than 51 weeks (357 days). Line 608 takes 10% of taxable income from schedule 5.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"

# period END DAYS TAXABLE_INCOME: F = a new return from 2013-01-01 to END, of DAYS days.
period() {
  F="$WORK/$1.t213"
  run new "$F" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end "$1" \
    --set T2_3.Line300="$3"
  expect "$F" T2_4.T2_4_38="$2"
}

# 2013-01-01 to 2013-06-30: 181 days, taxable income 400,000.
# C = 500,000 x 181/365 = 247,945.21 -> 247,945 = the least amount; SBD = 17% x 247,945 =
# 42,150.65 -> 42,151.
# Page 5: I = 400,000 - 247,945 = 152,055; the 13% row has 181 of 181 days: 19,767.15 -> 19,767.
# Page 7: 152,000 - (42,151 + 40,000 + 19,767) = 50,082
#   (247,945 x 11% + 152,055 x 15% = 50,082.20).
# Ontario tax (schedule 500): 11.5% x 400,000 = 46,000 less 7% x 247,945 = 17,356.15 -> 17,356:
#   28,644; balance 50,082 + 28,644 = 78,726.
period 2013-06-30 181 400000
expect "$F" T2_4.Line410=247945 T2_4.T2Line4=247945 T2_4.Line425=247945 \
  T2_4.SBDBasis=247945 T2_4.Line430=42151 T2_4.GeneralRateReduction_Effective=4 \
  T2_5.T2_5_9=152055 T2_5.T2_5_31=181 T2_5.T2_5_33=181 T2_5.T2_5_32=19767 T2_5.GTRCLineL=19767 \
  T2_7.Line550=152000 T2_7.Part1E=101918 T2_7.Pt1TaxPayable=50082 T2_8.ProvincialTax=28644 T2_8.T2Balance=78726

# The 51-week boundary, taxable income 600,000 (above any limit):
#   356 days (to 2013-12-22): 500,000 x 356/365 = 487,671.23 -> 487,671; SBD 82,904.07 -> 82,904;
#     I = 112,329, M = 14,602.77 -> 14,603.
#   357 days (to 2013-12-23): 51 weeks, no proration: 500,000; SBD 85,000; I = 100,000, M = 13,000.
#   A short year income below the prorated limit: 90 days (to 2013-03-31), 100,000:
#     C = 500,000 x 90/365 = 123,287.67 -> 123,288; SBD 17% x 100,000 = 17,000; M = 0.
period 2013-12-22 356 600000
expect "$F" T2_4.Line410=487671 T2_4.SBDBasis=487671 T2_4.Line430=82904 T2_5.T2_5_9=112329 \
  T2_5.GTRCLineL=14603
period 2013-12-23 357 600000
expect "$F" T2_4.Line410=500000 T2_4.T2Line4=500000 T2_4.Line430=85000 T2_5.GTRCLineL=13000
period 2013-03-31 90 100000
expect "$F" T2_4.Line410=123288 T2_4.SBDBasis=100000 T2_4.Line430=17000 T2_5.GTRCLineL=0 \
  T2_7.Pt1TaxPayable=11000

# A short year that holds 29 February 2012 is prorated by days / 365 too: 2012-02-15 to
# 2013-01-31, 352 days, taxable income 600,000: C = 500,000 x 352/365 = 482,191.78 -> 482,192;
# SBD 17% = 81,972.64 -> 81,973; I = 117,808, M = 13% = 15,315.04 -> 15,315.
F="$WORK/leap.t213"
run new "$F" --province 5 --company-type 1 --fy-start 2012-02-15 --fy-end 2013-01-31 \
  --set T2_3.Line300=600000
expect "$F" T2_4.T2_4_38=352 T2_4.Line410=482192 T2_4.T2Line4=482192 T2_4.Line430=81973 \
  T2_5.T2_5_9=117808 T2_5.GTRCLineL=15315

finish
