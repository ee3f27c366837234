#!/bin/bash
# Schedule 3 in whole returns, a CCPC with a calendar 2013 year: dividends received from a
# non-connected and a connected corporation, the Part IV tax on them, a second copy of the
# schedule, and taxable dividends paid that bring a dividend refund limited by the RDTOH.
# Net income (line 300, schedule 1) is typed over: the dividends are the corporation's only
# income, so taxable income is nil and there is no Part I tax.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# Taxable dividends of 12,000 from a non-connected Canadian corporation: Part IV tax is one
# third, 4,000 (column I, total J, Part 2, line 712); line 320 deducts the 12,000. The RDTOH
# is the Part IV tax, 4,000; nothing paid, no refund; balance owing 4,000.
run new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line300=12000 --set 'S3A.Dividend1=Maple Bank' --set S3A.DivReceived1=12000
expect "$A" S3A.S3A_189=4000 S3A.S3ColumnF=12000 S3A.S3ColumnI=4000 S3A.IncludeT2S3=1 \
  S3A.PrintS3=1 S3B.S3B_6=4000 S3B.PtIVTaxPayable=4000 S3B.PtIVTax=4000 \
  T2_2.Line203=1 T2_3.Line320=12000 T2_3.TaxableIncome=0 T2_8.Line700=0 \
  T2_8.Line712=4000 T2_6.T2_6_28=4000 T2_6.Line485=4000 T2_6.DividendRefund=0 \
  T2_8.T2Balance=4000

# A connected subsidiary pays 30,000 of the 90,000 of taxable dividends it paid in its year,
# and got a dividend refund of 24,000: Part IV tax 30,000 x 24,000 / 90,000 = 8,000.
# Line 320 42,000 (line 300 typed at 42,000), total Part IV tax 12,000. The row is complete
# (name, valid business number, year end, column G), so no check is raised.
run set "$A" "$B" T2_3.Line300=42000 'S3A.Dividend2=Sub Ltd' S3A.Connected2=true \
  S3A.PayerBN2=123456782RC0001 S3A.S3A_33=2013-11-30 S3A.DivReceived2=30000 \
  S3A.S3A_195=90000 S3A.S3A_196=24000
expect "$B" S3A.S3A_197=8000 S3A.S3ColumnF=42000 S3A.S3ColumnI=12000 S3A.S3A_31=1 \
  S3A.S3A_39=123456782RC0001 S3A.InvalidS3240Y=0 S3A.InvalidS3240N=0 S3A.ValidateAllBN=0 \
  T2_3.Line320=42000 T2_8.Line712=12000 T2_6.T2_6_28=12000 T2_6.Line485=12000

# Without a dividend refund of the payer the connected dividend bears no Part IV tax.
run set "$B" "$D" S3A.S3A_196=
expect "$D" S3A.S3A_197=0 S3A.S3ColumnI=4000 T2_8.Line712=4000

# A tenth dividend on a second copy: 3,000 from a non-connected bank, Part IV tax 1,000. The
# second copy's totals run on from the first: line 320 45,000, Part IV tax 13,000; its row 1
# is the tenth record of the form.
run set "$B" "$C" T2_3.Line300=45000 'S3A.Dividend1#2=Other Bank' 'S3A.DivReceived1#2=3000'
expect "$C" 'S3A.S3A_189#2=1000' 'S3A.S3PageNo#2=2' 'S3A.S3A_7#2=10' 'S3A.S3A_181#2=12000' \
  'S3A.S3ColumnI#2=13000' 'S3A.S3ColumnF#2=45000' T2_3.Line320=45000 T2_8.Line712=13000 \
  T2_6.Line485=13000

# Taxable dividends paid of 45,000: 30,000 to the connected subsidiary (Part 3, column D) and
# 15,000 to non-connected shareholders (line 450), line 460 45,000. Dividend refund: the lesser
# of one third, 15,000, and the RDTOH of 13,000: 13,000, which pays the Part IV tax in full.
run set "$C" "$D" 'S3B.Payee1=Sub Ltd' S3B.PayeeBN1=123456782RC0001 S3B.S3B_34=2013-11-30 \
  S3B.S3B_35=30000 S3B.S3Line450=15000
expect "$D" S3B.S3ColumnD=30000 S3B.S3Line460=45000 S3B.S3DividendsPaidB=45000 \
  S3B.payee1_Valid=1 S3B.AllPayee_Valid=0 S3B.Invalid_BN=0 T2_6.T2_6_33=45000 \
  T2_6.T2_6_34=15000 T2_6.T2_6_35=13000 T2_6.DividendRefund=13000 T2_8.Line784=13000 \
  T2_8.T2Balance=0

# Saved and opened again, the figures stand.
resave "$D" "$A"
expect "$A" 'S3A.S3ColumnI#2=13000' T2_6.DividendRefund=13000 T2_3.Line320=45000

# Rolled forward, each copy keeps its payers and payees (names, connected box, business
# numbers) and none of last year's amounts.
run rollforward "$A" "$B"
expect "$B" S3A.Dividend2='Sub Ltd' S3A.Connected2=1 S3A.PayerBN2=123456782RC0001 \
  S3A.DivReceived2= 'S3A.Dividend1#2=Other Bank' 'S3A.DivReceived1#2=' S3B.Payee1='Sub Ltd' \
  S3B.PayeeBN1=123456782RC0001 S3B.S3B_35= S3B.S3Line450=0 T2_3.Line320=0

# Bad particulars reach the diagnostics: a payer's business number of five digits, a section 83
# dividend without its payer, a payee's number of three digits.
run new "$C" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set S3A.PayerBN3=12345 --set S3A.S3A_183=500 --set S3B.PayeeBN2=123
"$RT" diagnostics "$C" >"$WORK/diags" 2>&1 || fail "diagnostics exited $?"
for d in "Error${T}S3A_InvalidBN210${T}S3A" "Error${T}InvalidBN${T}S3B" "Error${T}Diags_12${T}Diags"; do
  grep -q "^$d" "$WORK/diags" || fail "diagnostic ${d//$T/ } missing: $(cat "$WORK/diags")"
done
# Corrected, the business-number errors go.
run set "$C" "$D" S3A.PayerBN3=123456782RC0001 S3B.PayeeBN2=
"$RT" diagnostics "$D" >"$WORK/diags" 2>&1 || fail "diagnostics exited $?"
grep -q "S3A_InvalidBN210\|${T}InvalidBN${T}" "$WORK/diags" && fail "business-number errors stay: $(cat "$WORK/diags")"

finish
