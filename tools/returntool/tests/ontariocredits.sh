#!/bin/bash
# Schedule 55 and the Ontario credit schedules in whole returns: Part III.1 tax on an excessive
# eligible dividend designation, and the apprenticeship training tax credit of an apprentice
# employed the whole year, with its maximum. Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# A CCPC pays 150,000 of eligible dividends (line 450a of schedule 3) over a general rate
# income pool of 100,000 (last year's pool, nothing else): the excess is 50,000 and the
# Part III.1 tax 20 % of it, 10,000, on line 710 of the T2 return.
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S55 --add-form S3A --add-form S53 --set S53.S53Line100=100000 \
  --set S3B.S3Line450=150000 --set S3B.S3Line450a=150000 || fail "new $A exited $?"
expect_get "$A" \
  "S55.S55Line100${T}150000" \
  "S55.S55Line150${T}150000" \
  "S55.S55Line160${T}100000" \
  "S55.S55_10${T}50000" \
  "S55.S55Line190${T}10000" \
  "S55.S55Line290${T}0" \
  "T2_8.Line710${T}10000" \
  "T2_3.Line265${T}1"

# 20,000 of the excess elected as ordinary dividends: (50,000 - 20,000) x 20 % = 6,000. An
# amount cell refuses a negative amount and keeps its value.
"$RT" set "$A" "$B" S55.S55Line180=20000 || fail "set $B exited $?"
expect_get "$B" "S55.S55LineE${T}30000" "S55.S55Line190${T}6000" "T2_8.Line710${T}6000"
expect_status 2 set "$B" "$C" S55.S55Line180=-5
[ -e "$C" ] && fail "a refused value still wrote $C"

# Without schedule 53 the pool reads 0: the whole 150,000 is excess (30,000 of tax) and the
# schedule comes into the return.
"$RT" new "$C" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S55 --add-form S3A --set S3B.S3Line450=150000 --set S3B.S3Line450a=150000 || fail "new $C exited $?"
"$RT" forms "$C" | grep -q "^S53${T}1$" || fail "schedule 53 was not brought in"
expect_get "$C" "S55.S55Line190${T}30000" "T2_8.Line710${T}30000"

# One apprentice of a qualifying trade employed all of 2013 (registered April 10, 2012):
# 365 days after March 26, 2009, so the maximum credit is 10,000. Salaries of 300,000 last
# year keep the specified percentage at 45 %: 30,000 x 45 % = 13,500, above the maximum, so the
# credit is 10,000 on line 500 and on line 454 of schedule 5.
"$RT" new "$D" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S552 --set S552_2.S552_2_5=300000 --set S552_2.S552Pt4A1=310S --set S552_2.S552Pt4B1=1234567 \
  --set "S552_2.S552Pt4C1=Jean Roy" --set S552_2.S552Pt4D1=Electrician --set S552_2.S552Pt4E1=2012-04-10 \
  --set S552_2.S552Pt4F1=2013-01-01 --set S552_2.S552Pt4G1=2013-12-31 --set S552_3.S552_3_22=30000 \
  --set S552.S552Line110=Contact --set S552.S552_9=4165551234 || fail "new $D exited $?"
"$RT" forms "$D" | grep -q "^S552_2${T}1$" || fail "the apprentice form was not brought in"
expect_get "$D" \
  "S552.S552Line312${T}0.45" \
  "S552_3.S552_3_2${T}365" \
  "S552_3.S552_3_4${T}10000" \
  "S552_3.S552_3_24${T}13500" \
  "S552_3.S552_3_43${T}10000" \
  "S552.S552Line500${T}10000" \
  "S5_4.S5Line454${T}10000"
"$RT" diagnostics "$D" | cut -f2 | grep -E "^S552_(3[2-9]|4[01])$" && fail "schedule 552 reported a problem"
expect_status 2 set "$D" "$A" S552.S552Line170=150

# A qualifying corporation, not associated, with no taxable income last year: its expenditure
# limit is 8,000,000 - 10 x 500,000 = 3,000,000. Qualified expenditures of 500,000 and 100,000
# of shared-use equipment at 40 % give 540,000, below the limit, so the credit is 10 % of it,
# 54,000, carried to line 468 of schedule 5; page 5 comes in with the schedule.
E="$WORK/e.t213"
"$RT" new "$E" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S566 --set S566.S566Line110=true --set S566.S566Line200=500000 --set S566.S566Line205=100000 \
  || fail "new $E exited $?"
"$RT" forms "$E" | grep -q "^S566_5${T}1$" || fail "page 5 of schedule 566 was not brought in"
expect_get "$E" \
  "S566.S566Line210${T}40000" \
  "S566.S566Line215${T}540000" \
  "S566_3.S566Line445${T}3000000" \
  "S566_5.S566LineEE${T}540000" \
  "S566_5.S566LineFF${T}54000" \
  "S566_5.OntSRED${T}54000" \
  "S5_4.S5Line468${T}54000"
"$RT" diagnostics "$E" | cut -f2 | grep -E "^S566_" && fail "schedule 566 reported a problem"
expect_status 2 set "$E" "$A" S566.S566Line205=-100

# Copy counts: schedules 552 and 566 have one copy; the apprentice pages take up to 999.
expect_status 2 set "$D" "$WORK/x.t213" --add-form "S552#2"
expect_status 2 set "$E" "$WORK/x.t213" --add-form "S566#2"
expect_status 2 set "$D" "$WORK/x.t213" --add-form "S552_2#1000"

# Empty claims of schedules 562 and 564 are reported by their diagnostics: details missing,
# eligibility not shown, no credit claimed; the "no conditions" information stays listed.
F="$WORK/f.t213"
"$RT" new "$F" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --add-form S562 --add-form S564 || fail "new $F exited $?"
"$RT" diagnostics "$F" | cut -f2 | grep -E "^S56[24]_" | sort | tr '\n' ' ' >"$WORK/diags"
[ "$(cat "$WORK/diags")" = "S562_48 S562_50 S562_53 S562_55 S564_53 S564_55 S564_58 S564_59 " ] ||
  fail "diagnostics of empty claims: $(cat "$WORK/diags")"

[ "$failures" -eq 0 ] && echo "ontario credit returns: ok"
exit "$failures"
