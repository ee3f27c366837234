#!/bin/bash
# Schedules 9, 91 and 97 in whole returns. Schedule 9: two related corporations, what page 2
# of the T2 return and the diagnostics read of it, its row checks, a second copy, saved,
# reopened and read back. Schedule 91 and 97: a non-resident's treaty exemption and its code.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# Names of the failing diagnostics of a return, one a line.
diags() { "$RT" diagnostics "$1" | cut -f2 | grep -E '^(Diags_3[89]|Diags_4[01])$' | sort | tr '\n' ' '; }

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213"

# A wholly-owned Canadian subsidiary (100 common shares, book value 1,000) and a related US
# corporation that is not associated, unregistered, 40 preferred shares of 25 %, book value 400.
"$RT" new "$A" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S9 \
  --set 'S9.Related11=Alpha Holdings Ltd' --set 'S9.Related13=123456789RC0001' --set S9.Related14=2 \
  --set S9.Related15=100 --set S9.Related16=100 --set S9.Related19=1000 \
  --set 'S9.Related21=Beta Inc' --set S9.Related22=2 --set S9.Related23=NR --set S9.Related24=4 \
  --set S9.Related27=40 --set S9.Related28=25 --set S9.Related29=400 || fail "new $A exited $?"
expect_get "$A" \
  "T2_2.Line150${T}1" \
  "S9.nRelateds${T}2" \
  "S9.AssociatedS9${T}1" \
  "S9.S9_7${T}Alpha Holdings Ltd*FI*123456789RC0001" \
  "S9.S9_35${T}US" \
  "S9.S9_36${T}NR" \
  "S9.S9_34${T}0.25" \
  "S9.InvalidS9100${T}0" \
  "S9.InvalidS9300${T}0" \
  "S9.InvalidS9400${T}0" \
  "S9.InvalidS9500${T}0" \
  "S9.InvalidS9700${T}0"
# No schedule 33 in the return: the caution on related corporations, nothing else.
[ "$(diags "$A")" = "Diags_41 " ] || fail "diagnostics of $A: $(diags "$A")"

# Row checks: a business number of 9 characters, the code "0", preferred shares without a
# percentage; each shows in the diagnostics.
"$RT" set "$A" "$B" S9.Related13=123456789 S9.Related24=0 S9.Related28= || fail "set $B exited $?"
expect_get "$B" \
  "S9.S9_270${T}1" \
  "S9.S9_272${T}1" \
  "S9.S9_273${T}1" \
  "S9.AssociatedS9${T}1" \
  "S9.InvalidS9300${T}1" \
  "S9.InvalidS9400${T}1" \
  "S9.InvalidS9500${T}1"
[ "$(diags "$B")" = "Diags_38 Diags_39 Diags_40 Diags_41 " ] || fail "diagnostics of $B: $(diags "$B")"

# A second copy numbers its rows from 16 and adds its names to the first copy's; the last
# copy answers for the form, saved and reopened.
"$RT" set "$A" "$C" --add-form 'S9#2' 'S9.Related11#2=Gamma Corp' 'S9.Related13#2=NR' 'S9.Related14#2=3' \
  || fail "set $C exited $?"
expect_get "$C" \
  "S9.S9_5#2${T}16" \
  "S9.RowID9#2${T}30" \
  "S9.nRelateds#2${T}3" \
  "S9.AssociatedS9#2${T}2" \
  "S9.Related11#2${T}Gamma Corp" \
  "T2_2.Line150${T}1"

# Rolled forward, both copies keep their corporations as they stand.
R="$WORK/r.t213"
"$RT" rollforward "$C" "$R" || fail "rollforward $R exited $?"
expect_get "$R" \
  "S9.Related13${T}123456789RC0001" \
  "S9.Related22${T}2" \
  "S9.Related11#2${T}Gamma Corp" \
  "S9.nRelateds#2${T}3" \
  "S9.AssociatedS9#2${T}2"

# Schedule 91 of a non-resident: revenues of 5,000 and 2,500, business type 04, no province
# box (so "MJ"), a customer without dates and a property sold for 1,000 without its cost.
N="$WORK/n.t213" M="$WORK/m.t213"
"$RT" new "$N" --province 15 --add-form S91 --add-form S97 \
  --set S91.S91Line105=DE-123 --set S91.S91Line115=5000 --set S91.S91Line116=2500 --set S91.S91_27=true \
  --set 'S91.S91Line1551=Client' --set 'S91_2.S91_2_22=Shares' --set S91_2.S91_2_53=1000 \
  --set S97.S97_20=true || fail "new $N exited $?"
expect_get "$N" \
  "S91.IncludeS91${T}1" \
  "S91.S91Line125${T}7500" \
  "S91.S91_41${T}04" \
  "S91.S91Line111${T}MJ" \
  "S91_2.S91_2_55${T}1000" \
  "S91_2.S91_2_114${T}1" \
  "S97.S97Line300${T}4" \
  "S97.S97_29${T}04" \
  "S97_2.S97_2_15${T}1"
nr() { "$RT" diagnostics "$1" | cut -f2 | grep -E '^Diags2_5[23]$' | sort | tr '\n' ' '; }
[ "$(nr "$N")" = "Diags2_52 Diags2_53 " ] || fail "diagnostics of $N: $(nr "$N")"
# Both dates and the cost of 1,200 complete the rows: a loss of 200 and no error.
"$RT" set "$N" "$M" S91.S91Line1581=2013-02-01 S91.S91Line1591=2013-06-30 S91_2.S91_2_54=1200 \
  || fail "set $M exited $?"
expect_get "$M" "S91_2.S91_2_55${T}-200" "S91.S91_55${T}0" "S91_2.S91_2_56${T}0"
[ "$(nr "$M")" = "" ] || fail "diagnostics of $M: $(nr "$M")"

# The type of business: none ticked makes it "Other", which needs line 113; "Other" turned off
# by hand leaves no type at all.
tb() { "$RT" diagnostics "$1" | cut -f2 | grep -E '^(S91_106|TypeOfBusiness)$' | sort | tr '\n' ' '; }
O="$WORK/o.t213" P="$WORK/p.t213" Q="$WORK/q.t213"
"$RT" new "$O" --province 15 --add-form S91 --set S91.S91Line105=X || fail "new $O exited $?"
[ "$(tb "$O")" = "S91_106 " ] || fail "diagnostics of $O: $(tb "$O")"
"$RT" set "$O" "$P" S91.S91Line113=Mining || fail "set $P exited $?"
[ "$(tb "$P")" = "" ] || fail "diagnostics of $P: $(tb "$P")"
"$RT" set "$O" "$Q" S91.S91_34=false || fail "set $Q exited $?"
[ "$(tb "$Q")" = "TypeOfBusiness " ] || fail "diagnostics of $Q: $(tb "$Q")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all schedule 9, 91 and 97 return checks passed"
