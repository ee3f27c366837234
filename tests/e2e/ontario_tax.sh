#!/bin/bash
# Ontario corporations, calendar 2013, through schedules 500 and 501 to schedule 5 and page 8.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" G="$WORK/g.t213" S="$WORK/s.t213"

# A CCPC with taxable income of 200,000 and a full business limit.
# Schedule 500: Ontario basic rate 11.5% (the whole year after June 2011); line B 200,000;
# basic tax 23,000. Line D = least of lines 400, 405 and 410 (200,000, 200,000, 500,000) =
# 200,000; line E = 200,000 / 200,000 = 1; line F = 200,000; deduction 7% = 14,000.
# Schedule 5: line 270 23,000 less line 402 14,000 = 9,000, the Ontario tax (line 290), which
# page 8 carries at line 760. Federal: 38% x 200,000 = 76,000 less SBD 17% x 200,000 = 34,000
# and abatement 20,000 = 22,000; balance 22,000 + 9,000 = 31,000.
run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=200000
expect "$A" S500.ONBasicRate=11.5 S500.S500LineB=200000 S500.ONTax500=23000 \
  S500_2.S500LineD=200000 S500_2.S500LineE=1 S500_2.S500LineF=200000 S500_2.OSBDRate=0.07 \
  S500_2.OSBD=14000 S5_4.S5Line270=23000 S5_4.S5Line402=14000 S5_4.S5LineC6=9000 \
  S5_4.S5Line290=9000 T2_8.Line760=9000 T2_7.Pt1TaxPayable=22000 T2_8.T2Balance=31000
"$RT" forms "$A" | grep -q "^S500${T}1$" || fail "a new Ontario return holds no schedule 500"

# A second save and open keeps the figures.
resave "$A" "$B"
expect "$B" S500.ONTax500=23000 S500_2.OSBD=14000 T2_8.Line760=9000

# A general corporation (another private corporation) with 2,000,000 of Ontario taxable
# income: no small business deduction; 11.5% x 2,000,000 = 230,000.
run new "$G" --province 5 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=2000000
expect "$G" S500.S500LineB=2000000 S500.ONTax500=230000 S500_2.S500LineD=0 S500_2.OSBD=0 \
  S5_4.S5Line290=230000 T2_8.Line760=230000

# An associated CCPC (the filer and one associate in the work chart) with taxable income of
# 1,000,000: schedule 500 brings schedule 501 in. For a 2013 year the schedule lists the
# adjusted taxable income alone: row 1 the filer's 1,000,000, row 2 the associate's 50,000;
# line 500 = 1,050,000. Names are not taken (no days before July 2010), so no row is invalid
# and the schedule is neither used nor printed. The Ontario deduction takes its limit from
# line 410 (500,000): 7% x 500,000 = 35,000; Ontario tax 115,000 - 35,000 = 80,000.
run new "$S" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=1000000 \
  --set "AssociateWorkchart.Associate_Codes#1=1" \
  --set "AssociateWorkchart.Associate_CorpName#2=Sister Holdings Ltd" \
  --set "AssociateWorkchart.Associate_Codes#2=1" \
  --set "AssociateWorkchart.Associate_TaxableIncome#2=50000"
"$RT" forms "$S" | grep -q "^S501${T}1$" || fail "schedule 501 was not brought in by the associates"
expect "$S" S501.S501_18=1000000 S501.S501_30=50000 S501.S501_42=0 S501.S501_12= \
  S501.S501Sum400=1050000 S501.S501Line500=1050000 S501.InvalidS501=0 S501.S501Used=0 \
  S500_2.LastS501Page=1 S500_2.S500_2_4=500000 S500_2.S500LineD=500000 S500_2.OSBD=35000 \
  S5_4.S5Line290=80000 Diags3.Diags3_10=0

# The Ontario credits and the transitional debit together: the CCPC of the first return with
# schedule 506 (a federal tax balance of 100,000 typed at line 300, an Ontario balance of 0)
# and schedule 508 (eligible expenditures of 100,000).
# Debit: 11.5% x 100,000 = 11,500, x 1 (Ontario), x 365 / 1,825 (no reference period starts
# in 2013: five years) = 2,300 at line 276. Amount C6 = 9,000 + 2,300 = 11,300.
# R&D credit 4.5% x 100,000 = 4,500, claimed in full (less than the Ontario tax left, 11,300)
# at line 416. Ontario tax 11,300 - 4,500 = 6,800 at line 760.
C="$WORK/c.t213"
run new "$C" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=200000 --add-form S506 --add-form S508 \
  --set S506_4.S506Line300=100000 --set S508.S508Line100=100000
expect "$C" S506_4.S506Line390=100000 S506_5.S506Line410=1825 S506_6.S506LineM=2300 \
  S5_4.S5Line276=2300 S5_4.S5LineC6=11300 S508.S508Line230=4500 S508_2.S508LineU=4500 \
  S5_4.S5Line416=4500 S508_2.S508Line325=0 S5_4.S5Line290=6800 T2_8.Line760=6800
resave "$C" "$B"
expect "$B" S506_6.S506LineM=2300 S508_2.S508LineU=4500 T2_8.Line760=6800
# Every page of the return prints (both Ontario schedules included) without a failure.
run pdf "$B" "$WORK/c.pdf"
[ -s "$WORK/c.pdf" ] || fail "no PDF was printed"

finish
