#!/bin/bash
# The investment tax credit continuity in whole returns: balances brought forward by year of
# origin, expired past each kind's cut-off, applied oldest first, the unused balances carried
# forward, the caution on a credit from before its kind existed, refused input. Figures worked
# out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# Fiscal year ending 31 December 2013: row 0 is dated 31 December 2012, row r r+1 years earlier.
# Qualified property: 2,000 (row 1, 2011), 3,000 (row 6, 2006), 700 (row 11, 2001), 400 (row 16,
# 1996, before 1998: expired) and 500 (row 21, always expired): 6,600 brought forward, 900
# expired and applied to rows 21 and 16, 5,700 carried forward.
# SR&ED: 600 (row 12, 2000) kept, 250 (row 15, 1997) expired. Mining: 1,000 in row 3 (2009)
# kept. Apprenticeship: 150 in row 8 (2004, before 1 May 2006) expired. Child care: 200 in row 6
# (31 December 2006, before 18 March 2007) raises the caution but stays in the pool.
A="$WORK/a.t213"
"$RT" new "$A" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S31_ITC \
  --set S31_ITC.S31_ITC_18=2000 --set S31_ITC.S31_ITC_84=3000 --set S31_ITC.S31_ITC_158=700 \
  --set S31_ITC.S31_ITC_243=400 --set S31_ITC.S31_ITC_328=500 --set S31_ITC.S31_ITC_177=600 \
  --set S31_ITC.S31_ITC_228=250 --set S31_ITC.S31_ITC_44=1000 --set S31_ITC.S31_ITC_117=150 \
  --set S31_ITC.S31_ITC_89=200 || fail "new $A exited $?"
expect_get "$A" \
  "S31_ITC.S31_ITC_6${T}2012.366" "S31_ITC.S31_ITC_83${T}2006.365" "S31_ITC.S31_ITC_327${T}1991.365" \
  "S31_ITC.S31_ITC_354${T}2012.366" "S31_ITC.S31_ITC_474${T}1992.366" \
  "S31_ITC.QPITCBF${T}6600" "S31_ITC.QPITCExpired${T}900" "S31_ITC.S31_ITC_1${T}900" \
  "S31_ITC.QPUnusedITC1${T}2000" "S31_ITC.QPUnusedITC6${T}3000" "S31_ITC.QPUnusedITC11${T}700" \
  "S31_ITC.QPUnusedITC16${T}0" "S31_ITC.S31_ITC_480${T}5700" \
  "S31_ITC.SITCBF${T}850" "S31_ITC.SITCExpired${T}250" "S31_ITC.UnusedSITC12${T}600" "S31_ITC.UnusedSITC15${T}0" \
  "S31_ITC.S31_ITC_481${T}600" \
  "S31_ITC.PPITCBF${T}1000" "S31_ITC.PPMITCExpired${T}0" "S31_ITC.UnusedMITC3${T}1000" "S31_ITC.S31_ITC_482${T}1000" \
  "S31_ITC.AITCBF${T}150" "S31_ITC.AITCExpired${T}150" "S31_ITC.UnusedAJC8${T}0" "S31_ITC.S31_ITC_483${T}0" \
  "S31_ITC.CCITCBF${T}200" "S31_ITC.CCITCExpired${T}0" "S31_ITC.S31_ITC_90${T}200" "S31_ITC.S31_ITC_96${T}1" \
  "S31_ITC.UnusedCCITC6${T}200" "S31_ITC.S31_ITC_484${T}200" \
  "S31_ITC.S31_ITC_486${T}1" "S31_ITC.S31_ITC_485${T}Version: 2013.1 - 27 KQ58"
"$RT" diagnostics "$A" >"$WORK/diags" 2>&1
grep -q "^Caution${T}Diags2_23${T}" "$WORK/diags" || fail "no caution for the child care credit of 2006: $(cat "$WORK/diags")"

# The year before row 10 typed over as 31 December 1998: row 11 becomes 1997 and its 700 of
# qualified property expires too (1,600 expired, 5,000 carried forward); the unused table keeps
# its own dates. An unused balance typed over counts in its total until it is cleared.
"$RT" set "$A" "$WORK/a2.t213" S31_ITC.S31_ITC_142=1998-12-31 S31_ITC.QPUnusedITC1=100 || fail "set a2 exited $?"
expect_get "$WORK/a2.t213" \
  "S31_ITC.S31_ITC_157${T}1997.365" "S31_ITC.S31_ITC_420${T}2001.365" "S31_ITC.QPITCExpired${T}1600" \
  "S31_ITC.QPUnusedITC11${T}0" "S31_ITC.S31_ITC_480${T}3100"
"$RT" set "$WORK/a2.t213" "$WORK/a3.t213" S31_ITC.QPUnusedITC1= || fail "set a3 exited $?"
expect_get "$WORK/a3.t213" "S31_ITC.QPUnusedITC1${T}2000" "S31_ITC.S31_ITC_480${T}5000"
# Emptying the typed date gives the row back to its year-of-origin date.
"$RT" set "$WORK/a3.t213" "$WORK/a4.t213" S31_ITC.S31_ITC_142= || fail "set a4 exited $?"
expect_get "$WORK/a4.t213" "S31_ITC.S31_ITC_142${T}2002.365" "S31_ITC.S31_ITC_157${T}2001.365" \
  "S31_ITC.QPITCExpired${T}900" "S31_ITC.S31_ITC_480${T}5700"

# Fiscal year ending 30 June 2013: row 5 is 30 June 2007, after the child care cut-off, and
# row 6 30 June 2006, after the apprenticeship one: both balances are kept, no caution. Then 150
# of apprenticeship in row 7 (2005) expires and raises it.
B="$WORK/b.t213"
"$RT" new "$B" --fy-start 2012-07-01 --fy-end 2013-06-30 --add-form S31_ITC \
  --set S31_ITC.S31_ITC_75=200 --set S31_ITC.S31_ITC_87=300 || fail "new $B exited $?"
expect_get "$B" \
  "S31_ITC.S31_ITC_6${T}2012.182" "S31_ITC.S31_ITC_69${T}2007.181" "S31_ITC.S31_ITC_83${T}2006.181" \
  "S31_ITC.S31_ITC_327${T}1991.181" "S31_ITC.S31_ITC_82${T}0" "S31_ITC.S31_ITC_96${T}0" "S31_ITC.AITCExpired${T}0" \
  "S31_ITC.UnusedAJC6${T}300" "S31_ITC.S31_ITC_483${T}300" "S31_ITC.UnusedCCITC5${T}200" "S31_ITC.S31_ITC_484${T}200"
"$RT" diagnostics "$B" >"$WORK/diags" 2>&1
grep -q "^Caution${T}Diags2_23${T}" "$WORK/diags" && fail "a caution without an ineligible credit: $(cat "$WORK/diags")"
"$RT" set "$B" "$WORK/b2.t213" S31_ITC.S31_ITC_102=150 || fail "set b2 exited $?"
expect_get "$WORK/b2.t213" "S31_ITC.S31_ITC_111${T}1" "S31_ITC.AITCExpired${T}150" "S31_ITC.UnusedAJC7${T}0" \
  "S31_ITC.S31_ITC_483${T}300"
"$RT" diagnostics "$WORK/b2.t213" >"$WORK/diags" 2>&1
grep -q "^Caution${T}Diags2_23${T}" "$WORK/diags" || fail "no caution for the apprenticeship credit of 2005"

# Against Part I tax: 100,000 of taxable income, no small business deduction claimed: 38,000 less
# the 10,000 abatement and the 13,000 general reduction leaves 15,000 for the credit. Qualified
# property brought forward: 500 (row 21) and 400 (row 16, 1996) expire; 6,000 (row 10, 2003),
# 5,000 (row 2, 2010) and 6,000 (row 1, 2011) are available, 17,000. Line 652 takes 15,000; the
# 15,900 used (with the expired 900) empties rows 21, 16, 10 and 2 and leaves 2,000 of row 1.
D="$WORK/d.t213"
"$RT" new "$D" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S31_ITC --add-form S31 --set S1.NetEarnings=100000 \
  --set S31_ITC.S31_ITC_328=500 --set S31_ITC.S31_ITC_243=400 --set S31_ITC.S31_ITC_143=6000 \
  --set S31_ITC.S31_ITC_29=5000 --set S31_ITC.S31_ITC_18=6000 || fail "new $D exited $?"
expect_get "$D" \
  "T2_7.ITCPart1Tax${T}15000" "S31_4.S31_3_56${T}17900" "S31_4.S31Line215${T}900" "S31_4.S31Line260${T}15000" \
  "T2_7.Line652${T}15000" "T2_7.Pt1TaxPayable${T}0" "S31_ITC.S31_ITC_1${T}15900" \
  "S31_ITC.QPUnusedITC10${T}0" "S31_ITC.QPUnusedITC2${T}0" "S31_ITC.QPUnusedITC1${T}2000" \
  "S31_ITC.S31_ITC_480${T}2000" "S31_4.ITCLineB${T}2000" "S31.S31_1${T}1" "S31.S31_2${T}Version: 2013.1 - 27 KQ58"

# Pre-production mining: 1,000 brought forward in row 1 is all the page has available. Without
# tax to take it, 1,000 carries forward (not twice: the current year's row holds only the credit
# of the year); against the 15,000 of Part I tax it is all used and nothing carries forward.
E="$WORK/e.t213"
"$RT" new "$E" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S31_ITC --add-form S31 \
  --set S31_ITC.S31_ITC_20=1000 || fail "new $E exited $?"
expect_get "$E" "S31_10.MITCNew${T}1000" "S31_ITC.S31_ITC_9${T}0" "S31_ITC.UnusedMITC1${T}1000" "S31_ITC.S31_ITC_482${T}1000"
"$RT" set "$E" "$WORK/e2.t213" S1.NetEarnings=100000 || fail "set e2 exited $?"
expect_get "$WORK/e2.t213" "S31_10.S31Line885${T}1000" "T2_7.Line652${T}1000" "S31_ITC.S31_ITC_3${T}1000" \
  "S31_ITC.UnusedMITC1${T}0" "S31_ITC.UnusedMITC0${T}0" "S31_ITC.S31_ITC_482${T}0"

# A return without balances brought forward leaves the page out of printing by selector.
C="$WORK/c.t213"
"$RT" new "$C" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S31_ITC || fail "new $C exited $?"
expect_get "$C" "S31_ITC.QPITCBF${T}0" "S31_ITC.S31_ITC_480${T}0" "S31_ITC.S31_ITC_486${T}0"

# Refused input: a negative balance, letters, cents in a whole-dollar cell, more digits than
# the cell holds, a working cell that has no field, a second copy of a one-copy form.
for v in -100 abc 12.5 1234567890123; do
  expect_status 2 set "$A" "$WORK/bad.t213" S31_ITC.S31_ITC_18="$v"
  [ -e "$WORK/bad.t213" ] && fail "a refused $v saved a file"
done
expect_status 2 set "$A" "$WORK/bad.t213" S31_ITC.S31_ITC_23=5
expect_status 2 set "$A" "$WORK/bad.t213" --add-form 'S31_ITC#2'
expect_get "$A" "S31_ITC.S31_ITC_18${T}2000"

[ "$failures" -eq 0 ] && echo "investment tax credit continuity: all passed"
exit $((failures > 0))
