#!/bin/bash
# Schedule 19 over two copies, saved and opened again: the rows, line 300 carried from copy to
# copy, the T2 return's line 151, the diagnostic of incomplete rows and a percentage refused.
RT="$1"
. "$(dirname "$0")/e2e-lib.sh"
A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

run new "$A" --province 5 --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set "S19.NRShareholder1#1=Class A common" --set "S19.NRShare1#1=60" \
  --set "S19.NRShareholder2#1=Class B preferred" --set "S19.S19_105#1=60" \
  --set "S19.NRShare1#2=25" --set "S19.S19_105#2=40"
# Copy 2 holds a percentage without its class: incomplete. Line 300: 60% then 60% + 40%.
resave "$A" "$B"
expect "$B" "S19.S19Page#2=2" "S19.S19Line300#1=0.6" "S19.S19Line300#2=1" "S19.S19_12#1=1" \
  "S19.S19_7#2=1" "S19.S19Invalid#2=1" "S19.S19BadPercentage#2=0" "S19.IncludeT2S19#2=1" \
  T2_2.Line151=1
run diagnostics "$B"
grep -q "^Error${T}Diags_52${T}" "$WORK/out" || fail "no diagnostic for the incomplete rows: $(cat "$WORK/out")"
grep -q "Diags_53" "$WORK/out" && fail "line 300 of 100% reported as wrong"

# Rows completed: nothing incomplete remains. A percentage above 100 % is refused by its
# field (exit status 2 naming the cell), and the file keeps the 60 % typed before.
run set "$B" "$C" "S19.NRShare2#1=10" "S19.NRShareholder1#2=Class C"
expect "$C" "S19.S19Invalid#2=0" "S19.S19BadPercentage#2=0" "S19.S19_105#1=0.6"
run diagnostics "$C"
grep -q "Diags_52" "$WORK/out" && fail "complete rows reported as incomplete"
"$RT" set "$C" "$WORK/d.t213" "S19.S19_105#1=120" 2>"$WORK/err" && fail "a percentage of 120 was taken"
grep -q "S19.S19_105: '120' is not a value this field can hold" "$WORK/err" || fail "the refusal does not name the cell: $(cat "$WORK/err")"
[ -e "$WORK/d.t213" ] && fail "a refused value was saved"

finish
