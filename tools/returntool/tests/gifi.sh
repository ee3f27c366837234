#!/bin/bash
# GIFI import of a small company's statements into a new return, as the Import GIFI command
# does, and a roll forward of the imported return. Figures worked out by hand from the file.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213" C="$WORK/c.t213" F="$WORK/company.gfi"

# Balance sheet: cash 15,000 and receivables 8,000 (total assets 23,000), payables 5,000,
# shares 100. Income: sales 120,000, purchases 40,000, twelve operating expenses adding up to
# 58,000, wheat 5,000, farm containers 700 less a 200 inventory adjustment, income taxes 3,000.
# Net income: 120,000 - 40,000 - 58,000 + (5,000 - 500) - 3,000 = 23,500. The totals 2599,
# 8518, 9367 and 9999 and the unknown code 1008 are not taken.
cat >"$F" <<'GIFI'
1001,15000
1060,8000
2599,23000
2620,5000
3500,100
8000,120000
8320,40000
8518,40000
8521,2000
8523,1000
8670,3000
8690,1500
8710,500
8810,1200
8860,2300
8910,12000
8960,800
9060,30000
9220,2400
9270,300
9281,1000
9367,58000
9371,5000
9661,700
9870,-200
9990,3000
1008,50
9999,23500
GIFI

"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set G125.G125_OperatingName=Farmshop || fail "new $A exited $?"
"$RT" gifi "$A" "$F" "$B" >"$WORK/out" 2>"$WORK/err" || fail "gifi exited $?: $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "imported${T}23
skipped${T}5" ] || fail "gifi counts: $(cat "$WORK/out")"
for n in 3:2599 8:8518 22:9367 27:1008 28:9999; do
  grep -q "Line ${n%%:*} skipped: GIFI code ${n##*:} " "$WORK/err" || fail "line ${n%%:*} not reported: $(cat "$WORK/err")"
done
[ "$(grep -c skipped "$WORK/err")" = 5 ] || fail "skipped lines: $(cat "$WORK/err")"

# Every detail amount in its cell; the pages' totals equal the file's.
expect_get "$B" \
  "G1599.G1599_1001${T}15000" "G1599.G1599_1060${T}8000" "G3139.G3139_G2620${T}5000" "G3620.G3620_G3500${T}100" \
  "G8299.G8299_8000${T}120000" "G8518.G8518_8320${T}40000" "G9367.G9367_8521${T}2000" "G9367.G9367_8523${T}1000" \
  "G9367.G9367_8670${T}3000" "G9367.G9367_8690${T}1500" "G9367.G9367_8710${T}500" "G9367_1.G9367_8810${T}1200" \
  "G9367_1.G9367_8860${T}2300" "G9367_1.G9367_8910${T}12000" "G9367_1.G9367_8960${T}800" \
  "G9367_2.G9367_9060${T}30000" "G9367_2.G9367_9220${T}2400" "G9367_2.G9367_9270${T}300" \
  "G9367_2.G9367_9281${T}1000" "G9659.G9659_9371${T}5000" "G9898.G9898_G9661${T}700" \
  "G9898_1.G9898_G9870${T}-200" "G140.G140_G9990${T}3000" \
  "G100.G100_2599${T}23000" "G8518.G8518_8518${T}40000" "G9367_2.G9367_9367${T}58000" \
  "G9659_1.G9659_9659${T}5000" "G9898_1.G9898_G9898${T}500" "G125.G125_9970${T}26500" \
  "G140.G140_G9999${T}23500" "S1.NetEarnings${T}23500" "S1.S1Line104${T}3000"

# A file of unknown codes only imports nothing and saves nothing.
printf '1008,5\n9999,1\n' >"$WORK/none.gfi"
"$RT" gifi "$A" "$WORK/none.gfi" "$C" >/dev/null 2>"$WORK/err" && fail "an empty import succeeded"
[ -e "$C" ] && fail "an empty import saved $C"
grep -q "Line 2 skipped: GIFI code 9999 " "$WORK/err" || fail "unknown code not reported: $(cat "$WORK/err")"

# Next year: last year's amounts fill the prior-year columns, the current year starts blank,
# the prior-year totals follow, and the operating name carries over.
"$RT" rollforward "$B" "$C" || fail "rollforward exited $?"
expect_get "$C" \
  "G9367.Prior_G9367_8521${T}2000" "G9367.G9367_8521${T}" "G9367_1.Prior_G9367_8910${T}12000" \
  "G9367_2.Prior_G9367_9367${T}58000" "G9367_2.G9367_9367${T}0" "G9659_1.Prior_G9659_9659${T}5000" \
  "G9898_1.Prior_G9898_G9870${T}-200" "G9898_1.Prior_G9898_G9898${T}500" "G1599.Prior_G1599_1001${T}15000" \
  "G140.Prior_G140_G9990${T}3000" "G125.Prior_G125_9970${T}26500" "G125.G125_OperatingName${T}Farmshop"

# Two income statements: each copy rolls into the same copy next year.
M="$WORK/m.t213" N="$WORK/n.t213"
"$RT" new "$M" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form 'G125#2' --set 'G9367.G9367_8521#1=3' \
  --set 'G9367.G9367_8521#2=7' --set 'G9898_1.G9898_G9870#2=-40' --set 'G125.G125_OperatingName#2=Orchard' \
  || fail "new $M exited $?"
"$RT" rollforward "$M" "$N" || fail "rollforward $M exited $?"
expect_get "$N" \
  "G9367.Prior_G9367_8521#1${T}3" "G9367.Prior_G9367_8521#2${T}7" "G9367_2.Prior_G9367_9367#2${T}7" \
  "G9898_1.Prior_G9898_G9898#2${T}-40" "G9898_1.Prior_G9898_G9898#1${T}0" "G125.G125_OperatingName#2${T}Orchard"

[ "$failures" -eq 0 ] && echo "gifi: all passed"
exit $((failures > 0))
