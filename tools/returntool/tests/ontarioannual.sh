#!/bin/bash
# Schedule 550 (Ontario co-operative education tax credit), the Ontario annual returns and schedule 54 in
# whole returns: the credit of a placement reaching schedule 5, and refused keys. Figures
# worked out by hand from the 2013 rules.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

NEW=(--province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31)
A="$WORK/a.t213" B="$WORK/b.t213"

# One placement from 6 May to 23 August 2013: 110 days, 16 weeks (a part week counts), none
# before 27 March 2009, so its maximum credit is 16 x 3,000 / 16 = 3,000. Salaries of 300,000
# the year before keep the rates at 15 % and 30 %: 16,000 after 26 March 2009 x 30 % = 4,800,
# limited to the maximum: 3,000, claimed on schedule 5 line 452.
"$RT" new "$A" "${NEW[@]}" --add-form S550 --set S550_2.S550Line300=300000 \
  --set "S550_2.S550_2_10=Seneca College" --set "S550_2.S550_2_11=Business co-op" \
  --set "S550_2.S550_2_26=Jane Roe" --set S550_2.S550_2_28=2013-05-06 --set S550_2.S550_2_29=2013-08-23 \
  --set S550_3.S550Line4521=16000 || fail "new $A exited $?"
expect_get "$A" \
  "S550_2.S550Weeks1${T}16" \
  "S550_2.S550WeeksPrior1${T}0" \
  "S550_2.S550Line310${T}0.15" \
  "S550_2.S550Line312${T}0.3" \
  "S550_3.S550Line4621${T}3000" \
  "S550_3.S550Line4601${T}4800" \
  "S550_3.S550Line4701${T}3000" \
  "S550_3.S550Line4901${T}3000" \
  "S550_3.S550LineL${T}3000" \
  "S550_3.S550LineM${T}3000" \
  "S550_2.S550_2_69${T}1" \
  "S550_2.S550_2_135${T}3000" \
  "S5_4.S5Line452${T}3000" \
  "S550.PrintS550${T}1" \
  "S550.S550_30${T}0"

# A lower amount on line 480 is the credit; through a partnership at 40 % the claim is its share.
"$RT" set "$A" "$B" S550_3.S550Line4801=2500 S550.S550Line150=true "S550.S550Line160=Partners LP" \
  S550.S550Line170=40 || fail "set $B exited $?"
expect_get "$B" \
  "S550_3.S550Line4901${T}2500" \
  "S550_3.S550_3_42${T}2500" \
  "S550_3.S550_3_44${T}1000" \
  "S550_3.S550LineM${T}1000" \
  "S5_4.S5Line452${T}1000" \
  "S550.S550_27${T}0"

# Refused keys: a negative amount, letters in an amount, a percentage above 100.
expect_status 2 set "$B" "$WORK/c.t213" S550_3.S550Line4502=-5
expect_status 2 set "$B" "$WORK/c.t213" S550_2.S550Line300=12a
expect_status 2 set "$B" "$WORK/c.t213" S550.S550Line170=150
expect_get "$B" "S550.S550Line170${T}0.4" "S550_2.S550Line300${T}300000"

# An Ontario return holds schedule 546 and one copy of its page 2 from the start: nothing
# changed, so line 300 is 1; the return is harmonized, so the schedule prints.
C="$WORK/c.t213" D="$WORK/d.t213"
"$RT" new "$C" "${NEW[@]}" --set H1.HOntIncorporation=2005-03-15 || fail "new $C exited $?"
expect_get "$C" \
  "S546.S546_5${T}20131231" \
  "S546.S546Line110${T}20050315" \
  "S546.S546Line270${T}CA" \
  "S546.S546Line300${T}1" \
  "S546.IncludeT2S546${T}1" \
  "S546.PrintT2S546${T}1" \
  "S546_2.PrintT2S547${T}1" \
  "S546_2.S547Page${T}1"
# The language on the first copy of page 2 and an officer on a second copy: line 300 is 2
# although the last copy has nothing of Parts 5 and 6; the second copy is number 2 and files
# its postal code without blanks.
"$RT" set "$C" "$D" --add-form "S546_2#2" S546_2.S546Line600=1 "S546_2.S547Line700#2=Roe" \
  "S546_2.S547Line801#2=2013-04-01" "S546_2.S546_2_34#2=M5V2T6" || fail "set $D exited $?"
expect_get "$D" \
  "S546_2.S546Changed${T}1" \
  "S546_2.S546Changed#2${T}0" \
  "S546_2.S547Changed#2${T}1" \
  "S546_2.S546_2_45#2${T}1" \
  "S546_2.S547Page#2${T}2" \
  "S546_2.S547Line790#2${T}M5V2T6" \
  "S546.S546Line300${T}2"
# Refused keys on schedule 546: a negative position, a choice in letters, an impossible date,
# and a typed-over change identifier.
expect_status 2 set "$D" "$WORK/e.t213" S546.S546Line460=-1
expect_status 2 set "$D" "$WORK/e.t213" S546_2.S546Line500=x
expect_status 2 set "$D" "$WORK/e.t213" S546_2.S547Line801=2013-13-45
expect_status 2 set "$D" "$WORK/e.t213" S546.S546Line300=2
[ -e "$WORK/e.t213" ] && fail "a refused key wrote a file"

# A non-resident corporation's return holds schedule 548: its certifier's lines are incomplete
# (an error) until line 460 and the signing officer are given; a change on page 2 makes
# line 300 "2" and prints page 2; a role code above 3 is taken and flagged, a negative one refused.
N="$WORK/n.t213" N2="$WORK/n2.t213"
"$RT" new "$N" --province 5 --company-type 3 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set ID.Nonresident=true --set S548.S548Line210=12 || fail "new $N exited $?"
expect_get "$N" \
  "S548.S548_3${T}20131231" \
  "S548.S548Line300${T}1" \
  "S548.PrintT2S548${T}1" \
  "S548_2.S548_2_61${T}0" \
  "S548.S548_34${T}1" \
  "S548.S548_35${T}0"
"$RT" set "$N" "$N2" S548_2.S548Line600=2 S548.S548Line460=4 || fail "set $N2 exited $?"
expect_get "$N2" \
  "S548_2.S548Changed${T}1" \
  "S548.S548Line300${T}2" \
  "S548_2.S548_2_61${T}1" \
  "S548.S548_33${T}1"
expect_status 2 set "$N2" "$WORK/e.t213" S548.S548Line460=-2

# Schedule 54 brings in parts 4 to 6; three copies of part 5 with 100, 200 and 300 carry a total
# of 600 on the last copy; part 4 of 1,000 less 300 of reductions gives 700. Part 2 column 220
# holds only 600 of the 1,300, so the diagnostics page flags the transcription, and the row with
# an amount but no date is flagged incomplete.
S="$WORK/s.t213"
"$RT" new "$S" "${NEW[@]}" --add-form S54 --add-form "S54_4#3" --set S54.S54Line100=5000 \
  "--set" "S54_4.S54_4_34#1=100" "--set" "S54_4.S54_4_34#2=200" "--set" "S54_4.S54_4_34#3=300" \
  --set S54_3.S54_3_1=1000 --set S54_3.S54_3_20=300 --set S54.S54_18=600 || fail "new $S exited $?"
expect_get "$S" \
  "S54.S54Line190${T}5000" \
  "S54_2.S54Line590${T}5000" \
  "S54.S54_140${T}5000" \
  "T2_3.Line269${T}1" \
  "S54_4.S54LineTPart5#1${T}100" \
  "S54_4.S54LineTPart5#3${T}600" \
  "S54_3.S54LineTPart4${T}700" \
  "S54.S54_23${T}1" \
  "Diags2.Diags2_44${T}1" \
  "Diags2.Diags2_45${T}1"
expect_status 2 set "$S" "$WORK/e.t213" S54_3.S54_3_1=-1

# Part 4 keeps line T on each copy: a second copy of 400 counts as well, so column 220 of 1,700
# (700 + 400 + 600) is right and 1,000 (the first copy's 700 left out) is not.
"$RT" set "$S" "$WORK/s2.t213" --add-form "S54_3#2" "S54_3.S54_3_1#2=400" S54.S54_18=1700 || fail "set s2 exited $?"
expect_get "$WORK/s2.t213" "S54_3.S54LineTPart4#1${T}700" "S54_3.S54LineTPart4#2${T}400" "Diags2.Diags2_45${T}0"
"$RT" set "$WORK/s2.t213" "$WORK/s3.t213" S54.S54_18=1000 || fail "set s3 exited $?"
expect_get "$WORK/s3.t213" "Diags2.Diags2_45${T}1"

# Rolled forward, last year's date of incorporation or amalgamation stays on line 110.
"$RT" set "$C" "$WORK/c2.t213" S546.S546Line110=20040301 || fail "set c2 exited $?"
"$RT" rollforward "$WORK/c2.t213" "$WORK/rc.t213" || fail "rollforward exited $?"
expect_get "$WORK/rc.t213" "S546.S546Line110${T}20040301"

# Copy counts: schedule 550 has one copy; page 2 of schedule 546 takes up to 999.
expect_status 2 set "$B" "$WORK/e.t213" --add-form "S550#2"
expect_status 2 set "$D" "$WORK/e.t213" --add-form "S546_2#1000"
[ -e "$WORK/e.t213" ] && fail "a refused copy count wrote a file"

[ "$failures" = 0 ] || exit 1
echo "schedules 54, 546, 548 and 550: ok"
