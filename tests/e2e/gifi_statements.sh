#!/bin/bash
# A calendar-2013 CCPC with a GIFI balance sheet (current assets, long-term assets,
# liabilities, equity, retained earnings) and one income statement (revenue, revenue detail,
# cost of sales) whose net income, after 100,000 of current income taxes on the income
# statements' summary, reaches retained earnings. The operating expense and other pages of
# the income statement have no pages yet and count as nothing.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213" E="$WORK/e.t213"

run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set G3139.G3139_G2620=12000 --set G3139.G3139_G2621=8000 --set G3139.G3139_G2680=3500 \
  --set G3139.G3139_G2700=10000 --set G3139.G3139_G2780=5000 --set G3139.G3139_G2920=2500 \
  --set G3139.Prior_G3139_G2600=750 \
  --set G3450.G3450_G3141=150000 --set G3450.G3450_G3210=25000 --set G3450.G3450_G3260=30000 \
  --set G3450.Prior_G3450_G3201=20000 \
  --set G3849.G3849_G3660=90000 --set G3849.G3849_G3701=20000 --set G140.G140_G9990=100000 \
  --set G3849.G3849_G3720=-1000 \
  --set G3620.G3620_G3500=100 --set G3620.G3620_G3541=900 \
  --set G2589.G2589_2180=5000 --set G2589.G2589_2200=7000 --set G1599.G1599_1000=716000 \
  --set G8299.G8299_8000=900000 --set G8299.G8299_8020=50000 --set G8299.G8299_8041=30000 \
  --set G8299.G8299_8090=1000 --set G8299.G8299_8150=4000 \
  --set G8299_1.G8299_8210=15000 --set G8299_1.G8299_8230=2000 \
  --set G8518.G8518_8300=60000 --set G8518.G8518_8320=400000 --set G8518.G8518_8340=100000 \
  --set G8518.G8518_8500=70000
resave "$A" "$B"

# Revenue: sales 900,000 + 50,000 + 30,000 of resource sales = 980,000; investment 1,000;
#   total revenue 980,000 + 1,000 + 4,000 + 15,000 + 2,000 = 1,002,000, above 1,000,000,
#   so the return must be filed over the internet.
# Cost of sales: 60,000 + 400,000 + 100,000 - 70,000 = 490,000; gross profit on sales
#   980,000 - 490,000 = 490,000.
# Net income before taxes 1,002,000 - 490,000 = 512,000; after taxes 412,000.
# One income statement: its pages are numbered out of 13.
expect "$B" G8299.G8299_Resource=30000 G8299.G8299_8089=980000 G8299.G125_Investment=1000 \
  G8299.PrintG8299=1 G8299_1.G8299_Realizedgain=15000 G8299_1.G8299_8299=1002000 G8299_1.PrintG8299_1=1 \
  G8518.G8518_OpeningInventory=60000 G8518.G8518_ClosingInventory=70000 G8518.G8518_8518=490000 \
  G8518.PrintG8518=1 G125.G125_8299=1002000 G125.G125_8518=490000 G125.G125_8519=490000 \
  G140.G140_G9999=412000 T2_1.mandatoryCIF=1 \
  "G8299.seeScrLabel12=Page 2 of 13" "G8299_1.seeScrLabel13=Page 3 of 13" \
  "G8518.seeScrLabel14=Page 4 of 13" "G3849.sanCalc30=Version: 2013.1 - 27 KQ58"

# Current liabilities: payables 12,000 + 8,000 = 20,000; short-term debt 10,000; due to
#   shareholders 5,000; total 20,000 + 3,500 + 10,000 + 5,000 + 2,500 = 41,000; prior 750.
# Long-term liabilities: 150,000 + 25,000 + 30,000 = 205,000; prior (line 3210) 20,000.
# Retained earnings: 90,000 + 412,000 - 20,000 - 1,000 = 481,000, carried to line 3600.
# Shareholder equity: 100 + 900 + 481,000 = 482,000.
# Liabilities 41,000 + 205,000 = 246,000; with equity 728,000.
# Assets: cash 716,000 and long-term assets 5,000 + 7,000 = 12,000 (line 2200 belongs to no
#   section): 728,000, so the balance sheet balances. The long-term assets page prints only
#   with other long-term assets, of which there are none.
expect "$B" G3139.G3139_AccountsPayable=20000 G3139.G3139_Shortterm=10000 \
  G3139.G3139_DuetoShareholder=5000 G3139.G3139_G3139=41000 G3139.Prior_G3139_G3139=750 \
  G3139.PrintG3139=1 \
  G3450.G3450_Longterm=150000 G3450.G3450_DuetoShareholder=30000 G3450.G3450_G3450=205000 \
  G3450.Prior_G3450_G3450=20000 G3450.PrintG3450=1 \
  G3849.G3849_G3680=412000 G3849.G3849_Dividend=20000 G3849.G3849_G3849=481000 G3849.PrintG3849=1 \
  G3620.G3620_Contributed=900 G3620.G3620_G3600=481000 G3620.G3620_G3620=482000 G3620.PrintG3620=1 \
  G2589.G2589_DueShareholders=5000 G2589.G2589_LongtermAssets=0 G2589.PrintG2589=0 \
  G100.G100_3139=41000 G100.G100_3450=205000 G100.G100_3499=246000 G100.G100_3620=482000 \
  G100.G100_3640=728000 G100.G100_2589=12000 G100.G100_2599=728000 G100.G100_3849=481000 \
  G100.Prior_G100_3139=750 G100.Prior_G100_3450=20000 T2_2.T2_2_103=0 Diags4.Diags4_30=0

# The realized gain of line 8210 with no capital gain on schedule 6 is reported.
run diagnostics "$B"
grep -q "^Caution${T}Diags4_38${T}G8299_1.G8299_8210${T}" "$WORK/out" || fail "Diags4_38 not listed: $(cat "$WORK/out")"

# A second income statement of 250,000 of sales: each copy keeps its own totals, and every
# copy's pages are numbered out of 12.
run set "$B" "$C" "G8299.G8299_8000#2=250000"
expect "$C" G8299_1.G8299_8299=1002000 "G8299_1.G8299_8299#2=250000" "G8518.G8518_8518#2=0" \
  "G8299.seeScrLabel12=Page 2 of 12" "G8299.seeScrLabel12#2=Page 2 of 12" \
  "G8518.seeScrLabel14#2=Page 4 of 12"

# Income taxes of 712,000 leave a net loss of 200,000: retained earnings 90,000 - 200,000
# - 20,000 - 1,000 = -131,000; equity 1,000 - 131,000 = -130,000; neither page prints, and
# liabilities and equity (246,000 - 130,000 = 116,000) no longer meet the assets of 728,000,
# which the balance check reports.
run set "$B" "$D" G140.G140_G9990=712000
expect "$D" G3849.G3849_G3680=-200000 G3849.G3849_G3849=-131000 G3849.PrintG3849=0 \
  G3620.G3620_G3600=-131000 G3620.G3620_G3620=-130000 G3620.PrintG3620=0 G100.G100_3640=116000 \
  Diags4.Diags4_30=1
run diagnostics "$D"
grep -q "${T}Diags4_30${T}" "$WORK/out" || fail "the balance check is not listed: $(cat "$WORK/out")"
run diagnostics "$B"
grep -q "${T}Diags4_30${T}" "$WORK/out" && fail "a balanced balance sheet is reported as not balancing"

# Line 3600 typed over with 100,000: equity 101,000; clearing it gives back 482,000.
run set "$B" "$E" G3620.G3620_G3600=100000
expect "$E" G3620.G3620_G3600=100000 G3620.G3620_G3620=101000 G100.G100_3620=101000
run set "$E" "$E" G3620.G3620_G3600=
expect "$E" G3620.G3620_G3600=481000 G3620.G3620_G3620=482000

finish
