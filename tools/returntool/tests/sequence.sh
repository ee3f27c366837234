#!/bin/bash
# new, get, set, get on real cells of the T2 pages, then the error exits.
# Expected figures follow the pages' scripts (T2_3 lines 300 to 370, the identification
# page's corporation-type radios, T2_4's days of the fiscal period).
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" L="$WORK/leap.t213"

# A new return: identification values, two inputs and an override of the calculated line 300.
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line340=1000 --set T2_3.Line350=500 --set T2_3.Line300=100000 || fail "new exited $?"
expect_get "$A" \
  "T2_3.Line300${T}100000" \
  "T2_3.Line350${T}500" \
  "T2_3.T2_3_72${T}1500" \
  "T2_3.T2_3_74${T}98500" \
  "T2_3.TaxableIncome${T}98500" \
  "T2_1.T2_1_6${T}2013.001" \
  "T2_1.TaxYear${T}2013.365" \
  "T2_4.T2_4_38${T}365" \
  "ID.CCPC${T}1" \
  "ID.T2_1_56${T}0"

# An industry code is chosen from the nested NAICS list by its code.
"$RT" set "$A" "$C" ID.Line299=541611 || fail "set of a nested NAICS code exited $?"
expect_get "$C" "ID.Line299${T}541611"

# A script label of a page built without views answers its computed text, not its template.
expect_get "$A" "Diags.Diags_71${T}Year End:  2013/12/31"

# The T2 return and the identification page are held once; the identification is incomplete
# (no name, address or business number), which the return's ID diagnostic reports.
forms=$("$RT" forms "$A") || fail "forms exited $?"
for f in "T2_1${T}1" "ID${T}1" "Diags${T}1"; do
  grep -qxF "$f" <<<"$forms" || fail "forms does not list '$f': $forms"
done
diags=$("$RT" diagnostics "$A") || fail "diagnostics exited $?"
grep -qxF "Error${T}IDPanelError${T}T2_1${T}ID Page Error" <<<"$diags" || fail "no ID diagnostic: $diags"

# Set: a deduction at line 370, a text and a date; the override of line 300 stays.
"$RT" set "$A" "$B" T2_3.Line370=2000 "ID.PreparerName=Jane Doe" ID.Line294=2013-06-30 || fail "set exited $?"
expect_get "$B" \
  "T2_3.Line300${T}100000" \
  "T2_3.Line370${T}2000" \
  "T2_3.TaxableIncome${T}96500" \
  "ID.PreparerName${T}Jane Doe" \
  "ID.Line294${T}2013.181" \
  "T2_3.sanCalc104${T}2013.181"

# A pick-list cell takes the code its list stores, in a return built without views.
"$RT" set "$B" "$WORK/p.t213" ID.Mail4=ON ID.MailCountry=2 || fail "set (pick lists) exited $?"
expect_get "$WORK/p.t213" "ID.Mail4${T}ON" "ID.MailCountry${T}2"

# "No" clicked beside a "Yes" its script proposes (line 030, proposed by line 071): the
# "Yes" stays off instead of turning itself on again beside the "No".
"$RT" set "$B" "$WORK/r.t213" ID.Line071=true ID.T2_1_39=true || fail "set (radios) exited $?"
expect_get "$WORK/r.t213" "ID.Line030${T}0" "ID.T2_1_39${T}1"

# Clearing the override gives line 300 back to its script (schedule 1 holds nothing), so the
# deductions leave no taxable income.
"$RT" set "$B" "$C" T2_3.Line300= || fail "set (clear) exited $?"
expect_get "$C" "T2_3.Line300${T}0" "T2_3.T2_3_74${T}0" "T2_3.TaxableIncome${T}0" "T2_3.Line370${T}2000"

# A leap-year period of 366 days.
"$RT" new "$L" --company-type 2 --fy-start 2012-01-01 --fy-end 2012-12-31 || fail "new (leap) exited $?"
expect_get "$L" "T2_4.T2_4_38${T}366" "ID.CCPC${T}0" "ID.T2_1_56${T}1"

# Forms and copies added as the Add Form and Add Copy commands add them, in the order given:
# the second copy of the work chart exists before its cell is set.
"$RT" new "$WORK/f.t213" --add-form AssociateWorkchart#2 --set "AssociateWorkchart.Associate_CorpName#2=Beta Ltd" \
  || fail "new --add-form exited $?"
"$RT" set "$WORK/f.t213" "$WORK/g.t213" --add-form Notes#2 --add-form AssociateWorkchart || fail "set --add-form exited $?"
forms=$("$RT" forms "$WORK/g.t213") || fail "forms exited $?"
for f in "AssociateWorkchart${T}2" "Notes${T}2"; do
  grep -qxF "$f" <<<"$forms" || fail "forms does not list '$f': $forms"
done
expect_get "$WORK/g.t213" "AssociateWorkchart.Associate_CorpName#2${T}Beta Ltd"

# Rolled forward: the fiscal period moves on a year, a cell of the map carries over, a cell
# outside it starts empty.
"$RT" set "$B" "$WORK/s.t213" "ID.sanUser36=Carried note" || fail "set (note) exited $?"
"$RT" rollforward "$WORK/s.t213" "$WORK/rolled.t213" || fail "rollforward exited $?"
expect_get "$WORK/rolled.t213" "T2_1.TaxYear${T}2014.365" "ID.sanUser36${T}Carried note" "ID.PreparerName${T}"

# Errors: status 2 and one line.
echo "not a return" >"$WORK/junk.t213"
expect_status 2 get "$A" T2_3.NoSuchCell
expect_status 2 get "$A" NoSuchPage.Line300
expect_status 2 get "$A" S8.CCA
expect_status 2 get "$WORK/missing.t213" T2_3.Line300
expect_status 2 get "$WORK/junk.t213" T2_3.Line300
expect_status 2 get "$A" T2_3.Line300#2
before=$(cksum <"$B")
expect_status 2 set "$A" "$B" ID.CCPC=true
# Letters in an amount cell are refused, as its formatter refuses them.
expect_status 2 set "$A" "$B" T2_3.Line340=12a
expect_status 2 set "$A" "$B" T2_1.T2_1_1=3
expect_status 2 set "$A" "$B" T2_3.Line262=maybe
expect_status 2 set "$A" "$B" ID.Mail4=ZZ
expect_status 2 new "$WORK/x.t213" --province 77
expect_status 2 new "$WORK/x.t213" --fy-start 2013-02-30
# A new Ontario return holds schedule 546 and its second page, which the filing map files: the
# .cor text is written whole, ending with the end marker, and nothing is reported.
"$RT" cor "$A" >"$WORK/out" 2>"$WORK/err" || fail "cor exited $?: $(cat "$WORK/err")"
[ -s "$WORK/err" ] && fail "cor reported: $(cat "$WORK/err")"
[ "$(tail -c 3 "$WORK/out")" = "EOD" ] || fail "cor wrote no complete text: $(tail -c 200 "$WORK/out")"
expect_status 2 new "$WORK/x.t213" --add-form NoSuchForm
expect_status 2 new "$WORK/x.t213" --add-form ID#2
expect_status 2 new "$WORK/x.t213" --add-form Notes#0
expect_status 2 new "$WORK/x.t213" --add-form
expect_status 2 set "$A" "$B" --add-form "Notes#x"
expect_status 2 set "$A" "$B"
expect_status 2 rollforward "$WORK/missing.t212" "$WORK/x.t213"
expect_status 2 rollforward "$WORK/junk.t213" "$WORK/x.t213"
expect_status 2 rollforward "$A" "$A"
expect_status 2 rollforward "$A"
expect_status 2 nosuchcommand "$A"
expect_status 2 get "$A" --nosuchoption T2_3.Line300
expect_status 2 recalc "$A" --times
expect_status 2 forms "$A" "$B"

# The help names every command and answers status 0, on standard output.
"$RT" --help >"$WORK/help" || fail "--help exited $?"
for c in new set rollforward get forms diagnostics recalc cor pdf gifi; do
  grep -q "^  $c " "$WORK/help" || fail "--help names no command $c"
done
"$RT" new --help | grep -q -- "--add-form" || fail "new --help names no --add-form"

# The return printed to PDF: one sheet per page, with the pages' texts.
# A build without the views answers status 1 ("not available"); that is no failure.
"$RT" pdf "$A" "$WORK/a.pdf" >/dev/null 2>"$WORK/err"
pdf_status=$?
if [ "$pdf_status" = 0 ]; then
  if command -v pdftotext >/dev/null; then
    pdftotext "$WORK/a.pdf" "$WORK/a.txt" || fail "pdftotext could not read the printed return"
    grep -q "FEDERAL T2 CIF VALIDITY" "$WORK/a.txt" || fail "the printed return lacks its pages' texts"
  fi
elif [ "$pdf_status" != 1 ] || ! grep -q "not available in this build" "$WORK/err"; then
  fail "pdf failed: $(cat "$WORK/err")"
fi

# recalc with an edit: each full recalculation and the edit after it, with the cells that the
# edit recomputed (line 340 feeds the taxable income); the file is not changed.
before_recalc=$(cksum <"$A")
out=$("$RT" recalc "$A" --times 2 --edit T2_3.Line340=2000) || fail "recalc --edit exited $?"
for want in "recalculation 2${T}" "edit 2${T}" "edit mean${T}" "cells recomputed after the edit${T}" \
  "${T}T2_3.TaxableIncome#1"; do
  grep -q "^$want" <<<"$out" || fail "recalc --edit printed no line '$want': $out"
done
[ "$(cksum <"$A")" = "$before_recalc" ] || fail "recalc changed its file"
expect_status 2 recalc "$A" --edit T2_3.NoSuchCell=1

# A failed command writes nothing.
[ "$(cksum <"$B")" = "$before" ] || fail "a failed set changed its output file"
[ -e "$WORK/x.t213" ] && fail "a failed new wrote its file"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all passed"
