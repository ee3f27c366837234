#!/bin/bash
# A calendar-2013 CCPC's GIFI assets: current assets over pages 2 and 3 of schedule 100,
# tangible capital assets with their accumulated amortization over pages 4 to 6, intangible
# assets on page 7, all reaching the asset lines of the summary page; then the income
# statement summary and schedule 140 for one statement and for two, and the notes.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213" E="$WORK/e.t213" F="$WORK/f.t213"
G="$WORK/g.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set G1599.G1599_1001=12000 --set G1599.G1599_1002=3000 --set G1599.G1599_1060=5000 \
  --set G1599.G1599_1061=500 --set G1599.G1599_1121=8000 --set G1599.G1599_1185=2000 \
  --set G1599.Prior_G1599_1001=9000 \
  --set G1599_1.G1599_1240=1500 --set G1599_1.G1599_1484=1000 --set G1599_1.G1599_1360=700 \
  --set G2008.G2008_1600=50000 --set G2008.G2008_1601=10000 --set G2008.G2008_1602=4000 \
  --set G2008.G2008_1622=40000 --set G2008.G2008_1623=10000 \
  --set G2008_1.G2008_1680=200000 --set G2008_1.G2008_1681=40000 --set G2008_1.G2008_1740=60000 \
  --set G2008_1.G2008_1741=15000 --set G2008_1.G2008_1774=9000 --set G2008_1.G2008_1775=3000 \
  --set G2008_1.G2008_1782=5000 --set G2008_1.Prior_G2008_1680=180000 --set G2008_1.Prior_G2008_1681=30000 \
  --set G2008_2.G2008_1918=10000 --set G2008_2.G2008_1919=2000 \
  --set G2178.G2178_2012=30000 --set G2178.G2178_2013=6000 --set G2178.G2178_2070=20000 \
  --set G2178.G2178_2071=5000 \
  --set G100.G100_2590=1000 --set G100.G100_3460=82700 --set G3620.G3620_G3500=300000
resave "$A" "$B"

# Current assets: cash 12,000 + 3,000 = 15,000; receivables 5,000 - 500 = 4,500; inventories
#   8,000; short-term investments 2,000 (four positive subtotals print page 2); loans 1,500,
#   other current assets 1,000 and line 1360 700: 15,000 + 4,500 + 8,000 + 2,000 + 1,500
#   + 1,000 + 700 = 32,700.
# Tangible assets at cost: land 50,000 + 10,000 = 60,000; depletable 40,000; buildings and
#   machinery 200,000 + 60,000 + 9,000 + 5,000 = 274,000; leasehold improvements 10,000:
#   384,000. Amortization: 4,000 + 10,000 + (40,000 + 15,000 + 3,000) + 2,000 = 74,000.
# Intangible assets 30,000 + 20,000 = 50,000; amortization 6,000 + 5,000 = 11,000.
# Total assets: 32,700 + 384,000 - 74,000 + 50,000 - 11,000 + 1,000 = 382,700, met by the
#   subordinated debt of 82,700 and the common shares of 300,000 (no income yet).
# Prior year: cash 9,000; buildings 180,000 less 30,000: 9,000 + 180,000 - 30,000 = 159,000.
expect "$B" G1599.G1599_CashDeposits=15000 G1599.G1599_AccountsReceivable=4500 G1599.Print1599=4 \
  G1599_1.G1599_LoanReceivable=1500 G1599_1.G1599_OtherCurrent=1000 G1599_1.G1599_1599=32700 \
  G1599_1.Print1599_1=1 \
  G2008.G2008_Land=60000 G2008.G2008_LandDepreciation=4000 G2008.G2008_Depletable=40000 \
  G2008.G2008_DepletableDepreciation=10000 G2008_1.G2008_Machinery=274000 \
  G2008_1.G2008_MachineryDepreciation=58000 G2008_1.Prior_G2008_Machinery=150000 \
  G2008_2.G2008_Tangible=10000 G2008_2.G2008_TangibleDepreciation=2000 G2008_2.G2008_2008=384000 \
  G2008_2.G2008_2009=74000 G2008_2.Prior_G2008_2008=180000 G2008_2.Prior_G2008_2009=30000 \
  G2178.G2178_Intangible=30000 G2178.G2178_Resource=20000 G2178.G2178_2178=50000 G2178.G2178_2179=11000 \
  G2178.PrintG2178=1 \
  G100.G100_1599=32700 G100.G100_2008=384000 G100.G100_2009=74000 G100.G100_2178=50000 \
  G100.G100_2179=11000 G100.G100_2599=382700 G100.G100_3499=82700 G100.G100_3620=300000 \
  G100.G100_3640=382700 G100.Prior_G100_2599=159000 G100.PrintG100=1 G2008.PrintG2008=1 \
  G2008_1.Print2008_1=1 G2008_2.Print2008_2=1 S1.TotalAssets=382700 Diags4.Diags4_30=0 \
  G2008.S100S_Field1740=0 G2008.S100S_Field2008=0 "G100.sanCalc5=Version: 2013.1 - 27 KQ58"
run diagnostics "$B"
grep -q "${T}G2008_AccumulatedDep${T}" "$WORK/out" && fail "no amortization exceeds its cost: $(cat "$WORK/out")"

# Machinery amortization of 70,000 against 60,000 of cost: the error is listed and total assets
# drop by 55,000 to 327,700, no longer met by liabilities and equity.
run set "$B" "$C" G2008_1.G2008_1741=70000
expect "$C" G2008.S100S_Field1740=1 G2008_2.G2008_2009=129000 G100.G100_2599=327700 Diags4.Diags4_30=1
run diagnostics "$C"
grep -q "^Error${T}G2008_AccumulatedDep${T}" "$WORK/out" || fail "the amortization error is not listed: $(cat "$WORK/out")"

# One income statement: sales 150,000, purchases 60,000: gross profit 90,000 = net income before
# taxes. Schedule 140: 90,000 - 2,000 (extraordinary) + (-500) (unrealized loss) - 13,500
# (current taxes) + 700 (other comprehensive income) = 74,700, shown again on line 9999 of the
# statement; retained earnings take the net income without line 9998: 74,000, equity 374,000.
# The prior year's other comprehensive income of 40 reaches the prior column of schedule 140.
run set "$B" "$D" G8299.G8299_8000=150000 G8518.G8518_8320=60000 G140.G140_G9975=2000 \
  G140.G140_G9980=-500 G140.G140_G9990=13500 G9998.G9998_G7000=700 G9998.Prior_G9998_G7000=40
expect "$D" G125.G125_8089=150000 G125.G125_8518=60000 G125.G125_8519=90000 G125.G125_9368=60000 \
  G125.G125_Operating=60000 G125.G125_9369=90000 G125.G125_9970=90000 G125.PrintG125=1 \
  G140.G140_G9970=90000 G140.G140_G9998=700 G140.G140_G9999=74700 G125.G125_9998=700 \
  G125.sanCalc79=74700 G140.Prior_G140_G9998=40 G140.Prior_G140_G9999=40 G125.sanCalc78=40 \
  G140.PrintG140=1 G140.G125_SequenceNo=1 S1.NetEarnings=74700 S1.S1Line101=13500 \
  G3849.G3849_G3849=74000 G100.G100_3620=374000 "G125.seeScrLabel11=Page 1 of 13" \
  "G140.seeScrLabel23= Page 13 of 13" G140.seeScrLabel24= G125.OperatingName=0

# A second statement with 50,000 of sales and 300 of other comprehensive income: schedule 140
# adds both statements (140,000 and 700 + 300) and becomes a summary statement of its own:
# 140,000 - 2,000 - 500 - 13,500 + 1,000 = 125,000; lines 9998 and 9999 of each statement show
# 0 and its pages count 12. The first statement has no operating name: its caution is listed
# once, and naming it clears it.
run set "$D" "$E" "G8299.G8299_8000#2=50000" "G9998.G9998_G7020#2=300" "G125.G125_OperatingName#2=Farm stand"
expect "$E" "G125.S125Page#2=2" "G125.G125_9970#2=50000" G140.G140_G9970=140000 G140.G140_G9998=1000 \
  G140.G140_G9999=125000 G125.G125_9998=0 "G125.G125_9998#2=0" G125.sanCalc79=0 "G125.sanCalc79#2=0" \
  G140.G125_SequenceNo=2 "G125.seeScrLabel11=Page 1 of 12" "G140.seeScrLabel24=Schedule 140" \
  "G140.seeScrLabel23= " G125.OperatingName=1 "G125.OperatingName#2=0" S1.NetEarnings=125000
run diagnostics "$E"
[ "$(grep -c "${T}OperatingName_Diag${T}" "$WORK/out")" = 1 ] || fail "one copy lacks its operating name: $(cat "$WORK/out")"
run set "$E" "$F" "G125.G125_OperatingName=Retail"
run diagnostics "$F"
grep -q "${T}OperatingName_Diag${T}" "$WORK/out" && fail "every statement is named: $(cat "$WORK/out")"

# Notes to the financial statements on two copies: each numbers itself and prints.
run set "$B" "$G" "Notes.gifiNotes=Inventories are valued at the lower of cost and net realizable value." \
  "Notes.gifiNotes#2=Buildings are amortized over 40 years."
expect "$G" Notes.NotesPage=1 "Notes.NotesPage#2=2" Notes.Notes_PrintSelector=1 "Notes.Notes_PrintSelector#2=1"

finish
