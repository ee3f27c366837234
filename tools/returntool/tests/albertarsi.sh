#!/bin/bash
# The Alberta return summary (form AT_RSI) of a whole return: the AT1 lines, the small business
# deduction's schedule 1 and the political contributions of schedule 8, compared whole.
# Figures worked out by hand.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# A Canadian-controlled private corporation in Alberta, calendar 2013, net income 850,000 and a
# non-capital loss of 50,000 from 2012 carried forward: taxable income 800,000, the same for
# Alberta (lines 060 and 061 No, no schedule 12), no allocation schedule (line 065 "1").
# Line 068: 10 % of 800,000 = 80,000. Line 070: 7 % (10 % less the small business rate of 3 %)
# of the least of active business income 850,000, 800,000 and the threshold of 2.5 x the
# base of 200,000 (line 015) = 500,000: 35,000. One contribution of 500 to a party: 75 % of
# the first 200 and 50 % of the next 300 = 300 on line 074. Line 080: 80,000 - 35,000 - 300 =
# 44,700, nothing paid: 44,700 owing (090, 091). The account number 0123456 is written as a
# whole number; texts have their blanks doubled; yes/no lines are 1 or 2; mandatory lines are
# written even when empty or 0.
A="$WORK/a.t213"
"$RT" new "$A" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 --company-type 1 --bn 123456782 \
  --alberta-can 0123456 --set S1.NetEarnings=850000 --add-form S4 --set Sch4_6.SCH4_3_38=50000 \
  --set ID.Line950=Smith --set ID.Line951=Ann --set ID.Line954=President --add-form AT1_1 --add-form AT5 \
  --set "AT5.AT5_7=Alberta Party" --set AT5.AT5_8=A-100 --set AT5.AT5_10=2013-05-01 --set AT5.AT5_12=500 \
  || fail "new $A exited $?"
expect_get "$A" "T2_3.TaxableIncome${T}800000" "T2_3.Line331${T}50000"
"$RT" rsi "$A" >"$WORK/rsi" 2>"$WORK/err" || fail "rsi $A exited $?: $(cat "$WORK/err")"
B="     "
cat >"$WORK/want" <<END
== 1  of  4
##000005001${B}KQ58
##000010001${B}
##000012001${B}
##000014001${B}
##000015001${B}
##000017001${B}
##000025001${B}Ann  Smith
##000026001${B}
##000028001${B}9999
##000029001${B}1
##000031001${B}2
##000034001${B}123456
##000035001${B}123456782RC
##000036001${B}20130101
##000037001${B}20131231
##000038001${B}2
##000047001${B}0
##000048001${B}0
##000050001${B}2
##000054001${B}2
##000060001${B}2
##000061001${B}2
##000062001${B}800000
##000064001${B}0
##000065001${B}1
##000068001${B}80000
##000070001${B}35000
##000071001${B}0
##000072001${B}0
== 2  of  4
##000074001${B}300
##000076001${B}0
##000080001${B}44700
##000081001${B}0
##000082001${B}0
##000083001${B}0
##000084001${B}0
##000086001${B}0
##000087001${B}0
##000090001${B}44700
##000091001${B}44700
##000097001${B}Smith
##000098001${B}Ann
##000099001${B}President
== 3  of  4
##001001001${B}2
##001003001${B}850000
##001009001${B}800000
##001015001${B}200000
##001021001${B}1
== 4  of  4
##008002001${B}Alberta  Party
##008004001${B}A-100
##008006001${B}20130501
##008008001${B}500
END
diff "$WORK/want" "$WORK/rsi" >"$WORK/diff" || fail "summary of $A: $(cat "$WORK/diff")"

# Printed, the return carries the four summary pages with their lines, as the print command
# rebuilds them. A build without the views answers status 1.
"$RT" pdf "$A" "$WORK/a.pdf" >/dev/null 2>"$WORK/err"
pdf_status=$?
if [ "$pdf_status" = 0 ]; then
  if command -v pdftotext >/dev/null; then
    pdftotext -layout "$WORK/a.pdf" "$WORK/a.txt" || fail "pdftotext could not read the printed return"
    for want in '##PAGE +1 +of +4' '##PAGE +4 +of +4' '##000062001 +800000' '##001015001 +200000' \
      '##008002001 +Alberta +Party'; do
      grep -Eq "$want" "$WORK/a.txt" || fail "the printed summary lacks '$want'"
    done
  fi
elif [ "$pdf_status" != 1 ] || ! grep -q "not available in this build" "$WORK/err"; then
  fail "pdf failed: $(cat "$WORK/err")"
fi

# A second contribution and the schedule's lines follow in the order of the rows, numbered
# per line code; a return without the AT1 return gives no summary page.
"$RT" set "$A" "$WORK/b.t213" "AT5.AT5_18=Green Fund" AT5.AT5_21=2013-06-01 AT5.AT5_23=100 || fail "set b exited $?"
"$RT" rsi "$WORK/b.t213" | grep '^##008' >"$WORK/s8" || fail "rsi b"
[ "$(cat "$WORK/s8")" = "##008002001${B}Alberta  Party
##008002002${B}Green  Fund
##008004001${B}A-100
##008006001${B}20130501
##008006002${B}20130601
##008008001${B}500
##008008002${B}100" ] || fail "schedule 8 of b: $(cat "$WORK/s8")"
C="$WORK/c.t213"
"$RT" new "$C" --province 8 --fy-start 2013-01-01 --fy-end 2013-12-31 --set S1.NetEarnings=1000 || fail "new $C exited $?"
[ "$("$RT" rsi "$C")" = "" ] || fail "summary of a return without Alberta forms: $("$RT" rsi "$C")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Alberta summary: ok"
