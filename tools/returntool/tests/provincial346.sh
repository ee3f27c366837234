#!/bin/bash
# The Nova Scotia, New Brunswick and Manitoba tax schedules in whole returns: a CCPC with
# 600,000 of taxable income, all of it in one province, calendar 2013, with the full business
# limit of 500,000; and the Manitoba manufacturing investment credit on qualified property.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" D="$WORK/d.t213"

# Nova Scotia: the lower rate applies up to 500,000 x 0.8 = 400,000: 400,000 x 3.5 % = 14,000
# and 200,000 x 16 % = 32,000, so 46,000 before credits.
"$RT" new "$A" --province 2 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=600000 || fail "new $A exited $?"
"$RT" forms "$A" | grep -q "^S346${T}1$" || fail "schedule 346 is not in a Nova Scotia return"
expect_get "$A" \
  "S346.S346_6${T}600000" \
  "S346.S346_13${T}400000" \
  "S346.S346_19${T}400000" \
  "S346.S346_23${T}200000" \
  "S346_2.S346_2_2${T}14000" \
  "S346_2.S346_2_4${T}32000" \
  "S346_2.S346LineCC${T}46000" \
  "S346_2.S346LineEE${T}46000"

# New Brunswick: 500,000 x 4.5 % = 22,500 and 100,000 x 10 % = 10,000.
"$RT" new "$B" --province 3 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=600000 || fail "new $B exited $?"
"$RT" forms "$B" | grep -q "^S366${T}1$" || fail "schedule 366 is not in a New Brunswick return"
expect_get "$B" \
  "S366.NBLineF1${T}500000" \
  "S366.NBLineG1${T}100000" \
  "S366.S366_2_49${T}365" \
  "S366.NBTax366${T}32500" \
  "S5_3.S5Line225${T}32500"

# Manitoba: the Manitoba limit is 500,000 x 400,000 / 500,000 = 400,000 at 0 % since
# December 2010; the other 200,000 at 12 % is 24,000.
"$RT" new "$C" --province 6 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set S1.NetEarnings=600000 || fail "new $C exited $?"
"$RT" forms "$C" | grep -q "^S383${T}1$" || fail "schedule 383 is not in a Manitoba return"
expect_get "$C" \
  "S383.S383_10${T}400000" \
  "S383.MBLineH${T}400000" \
  "S383.MBLineI${T}200000" \
  "S383_2.MBTax383${T}24000" \
  "S383_2.MBHigherRate383${T}0.12" \
  "S5_5.S5Line230${T}24000"

# 100,000 of qualified property: a credit of 10,000, all of it used against the 24,000 of
# Manitoba tax, nothing refundable and nothing left.
"$RT" set "$C" "$D" --add-form S381 S381.S381_16=1 S381.S381_23=100000 || fail "set $D exited $?"
expect_get "$D" \
  "S381.S381LineA${T}100000" \
  "S381_2.S381Line120${T}10000" \
  "S381_2.S381Line160${T}10000" \
  "S381_2.S381Line125${T}0" \
  "S381_2.S381Line200${T}0" \
  "S5_5.S5Line605${T}10000"

# A negative amount and letters are refused and the file is not written.
expect_status 2 set "$D" "$WORK/e.t213" S381.S381_23=-5
expect_status 2 set "$D" "$WORK/e.t213" S381_2.S381Line110=abc
[ -e "$WORK/e.t213" ] && fail "a refused value still wrote e.t213"
[ "$failures" = 0 ] && echo "provincial 346 to 391 returns: ok"
exit "$failures"
