#!/bin/bash
# The information returns in whole returns: T183 copying the return's figures and the
# transmitter, T2002 setting page 3's indicators and its diagnostic, two T106 slips counted on
# every summary, T1263's filing address and totals over copies, and refused input.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

# A general corporation in Ontario with taxable income of 100,000: Part I tax 38,000 less the
# 10,000 abatement and the 13,000 general reduction is 15,000; Ontario's 11.5 % is 11,500.
mkdir -p "$WORK/prefs/config/corvane" "$WORK/prefs/data"
echo '{"CorvaneT2Settings2013": {"PreparerFirmName": "Prep & Co", "preparer": "K1234"}}' \
  >"$WORK/prefs/config/corvane/preferences.json"
PREFS=(env HOME="$WORK/prefs" XDG_CONFIG_HOME="$WORK/prefs/config" XDG_DATA_HOME="$WORK/prefs/data"
  CORVANE_RETURNTOOL_USE_PREFS=1)
A="$WORK/a.t213"
"${PREFS[@]}" "$RT" new "$A" --company-type 2 --fy-start 2013-01-01 --fy-end 2013-12-31 --bn 123456782 \
  --set T2_3.Line300=100000 --set ID.Line950=Smith --set ID.Line951=Ann --set ID.Line954=President \
  --set ID.Line955=2014-02-28 --set ID.Line956=4035550101 --add-form T2002 || fail "new $A exited $?"
RT_SAVED="$RT"
printf '#!/bin/bash\nexec %s "$@"\n' "${PREFS[*]} $RT_SAVED" >"$WORK/rt-prefs"
chmod +x "$WORK/rt-prefs"
RT="$WORK/rt-prefs"
expect_get "$A" "T183.T183_3${T}123456782" "T183.T183_5${T}2013.001" "T183.T183_6${T}2013.365" \
  "T183.T183_8${T}100000" "T183.T183_9${T}15000" "T183.T183_18${T}11500" "T183.T183_12${T}0" \
  "T183.seeUser6${T}Smith" "T183.seeUser7${T}Ann" "T183.seeUser8${T}President" "T183.seeCalc278${T}2014.059" \
  "T183.seeCalc277${T}4035550101" "T183.T183_21${T}Prep & Co" "T183.T183_22${T}K1234"
RT="$RT_SAVED"
# The summary repeats them: taxable income, the base tax, the general reduction, Part I tax,
# provincial tax, and no reduction for a Canadian-controlled private corporation.
expect_get "$A" "Sum.Sum_8${T}100000" "Sum.seeCalc247${T}38000" "Sum.seeCalc282${T}13000" "Sum.seeCalc283${T}15000" \
  "Sum.seeCalc286${T}11500" "Sum.seeCalc281${T}0" "Sum.PrintSum${T}1"

# Without preferences the transmitter stays empty and the rest still fills.
expect_get "$A" "T183.T183_21${T}" "T183.T183_22${T}" "T183.T183_9${T}15000"

# Election and revocation together: both indicators of page 3 and the diagnostic's error.
"$RT" set "$A" "$WORK/a2.t213" "T2002.CCPCElection=2013-06-30" "T2002.CCPCRevocation=2013-09-30" \
  || fail "set a2 exited $?"
expect_get "$WORK/a2.t213" "T2_3.Line266${T}1" "T2_3.Line267${T}1" "T2002.CCPCElection${T}2013.181" \
  "Diags3.Diags3_18${T}1" "T2002.T2002_7${T}1" "T2002.T2002_12${T}1"
"$RT" diagnostics "$WORK/a2.t213" >"$WORK/diags" 2>&1
grep -q "^Error${T}Diags3_18${T}" "$WORK/diags" || fail "election and revocation not reported: $(cat "$WORK/diags")"
# The election alone: one indicator, no error; the four boxes are one radio group.
"$RT" set "$A" "$WORK/a3.t213" "T2002.CCPCElection=2013-06-30" "T2002.T2002_6=true" || fail "set a3 exited $?"
expect_get "$WORK/a3.t213" "T2_3.Line266${T}1" "T2_3.Line267${T}0" "T2002.T2002_7${T}0" "T2002.T2002_12${T}1"
"$RT" set "$WORK/a3.t213" "$WORK/a4.t213" "T2002.T2002_11=true" || fail "set a4 exited $?"
expect_get "$WORK/a4.t213" "T2002.T2002_6${T}0" "T2002.T2002_7${T}1" "T2002.T2002_11${T}1" "T2002.T2002_12${T}0"
"$RT" diagnostics "$WORK/a3.t213" >"$WORK/diags" 2>&1
grep -q "Diags3_18" "$WORK/diags" && fail "an election alone reported: $(cat "$WORK/diags")"

# Two T106 slips: numbered 1 and 2, both summaries count 2, the certification takes the last
# slip's certifier, page 2 of the T2 return answers line 171; a typed gross revenue stays.
B="$WORK/b.t213"
"$RT" new "$B" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form "T106#2" --add-form Cert \
  --set "T106_2.T106_2_2#1=Alpha GmbH" --set "T106_2.T106_2_2#2=Beta SA" --set "T106_2.T106Certifier#2=Ann Smith" \
  --set "T106.T106_1#2=750000" --set "T106.T106_6#1=true" || fail "new $B exited $?"
expect_get "$B" "T106_2.T106Pages#1${T}1" "T106_2.T106Pages#2${T}2" "T106.T106_21#1${T}2" "T106.T106_21#2${T}2" \
  "T106.T106_1#2${T}750000" "T106.T106_7#1${T}0" "T106.T106_7#2${T}1" "Cert.Cert_7${T}1" "Cert.Cert_8${T}Ann Smith" \
  "T2_2.T2_2_41${T}1"

# Three T1263 copies, the second unnamed: the first files its street, city, AB, no country for
# Canada and the postal code in 104 characters; the third names the United States. The count
# of named third parties is 2 and the payments total 25,000 + 2,000 = 27,000.
C="$WORK/c.t213"
"$RT" new "$C" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form "T1263#3" --set "T1263.T1263_7#1=Prairie Labs" \
  --set "T1263.T1263_11#1=100 Main St" --set "T1263.S32Line702City#1=Calgary" --set "T1263.S32line702Prov#1=8" \
  --set "T1263.S32Line702Country#1=1" --set "T1263.S32Line702PC#1=T2P1J9" --set "T1263.S32Line704#1=25000" \
  --set "T1263.T1263_7#3=Boston Research" --set "T1263.S32Line702Country#3=2" --set "T1263.S32Line704#2=2000" \
  || fail "new $C exited $?"
pad() { printf "%-*s" "$1" "$2"; }
line1="$(pad 30 "100 Main St")$(pad 30 "")$(pad 30 Calgary)AB  $(pad 10 T2P1J9)"
line3="$(pad 30 "")$(pad 30 "")$(pad 30 "")  US$(pad 10 "")"
expect_get "$C" "T1263.T1263_21#1${T}$line1" "T1263.T1263_21#2${T}" "T1263.T1263_21#3${T}$line3" \
  "T1263.ThirdParty#3${T}2" "T1263.ThirdPPayments#3${T}27000" "T1263.T1263_3#1${T}2" "T1263.IncludeT1263#2${T}1"
"$RT" diagnostics "$C" >"$WORK/diags" 2>&1
[ "$(grep -c "${T}T1263_70${T}" "$WORK/diags")" = 1 ] || fail "the unnamed copy not reported once: $(cat "$WORK/diags")"

# The schedule 6 annex over two copies: block 1 follows the work chart's first record
# (300,000 - 200,000 - 10,000 = 90,000 gain) with a complete address filed in 104 characters
# (AB and CA as their two-letter codes); block 2's disposition has no address and block 3 an
# address without a disposition, so both fail and the flag holds on the second copy, whose
# first block is record 8.
D="$WORK/d.t213"
"$RT" new "$D" --fy-start 2013-01-01 --fy-end 2013-12-31 --add-form S6W2 --add-form "SCH6A#2" \
  --set "S6W2.RealEstate1a=12 Elm St" --set "S6W2.RealDate1a=2013-05-01" --set "S6W2.RealProceeds1a=300000" \
  --set "S6W2.RealBase1a=200000" --set "S6W2.RealExpenses1a=10000" --set "S6W2.RealEstate2a=Lot 2" \
  --set "S6W2.RealProceeds2a=150000" --set "S6W2.S6W2_53=Lot 8" --set "SCH6A.S6A1Line1=12 Elm Street" \
  --set "SCH6A.S6A1City=Calgary" --set "SCH6A.S6A1Province=8" --set "SCH6A.S6A1PCode=T2P1J9" \
  --set "SCH6A.S6A1Country=1" --set "SCH6A.S6A3Line1=1 Nowhere" || fail "new $D exited $?"
full="$(pad 30 "12 Elm Street")$(pad 30 "")$(pad 30 Calgary)ABCA$(pad 10 T2P1J9)"
expect_get "$D" "SCH6A.SCH6A_4${T}1" "SCH6A.SCH6A_5${T}12 Elm St" "SCH6A.SCH6A_20${T}2013.121" \
  "SCH6A.SCH6A_24${T}90000" "SCH6A.SCH6A_3${T}1" "SCH6A.SCH6A_26${T}$full" "SCH6A.SCH6A_173${T}0" \
  "SCH6A.SCH6A_50${T}$(pad 104 "")" "SCH6A.SCH6A_174${T}1" "SCH6A.SCH6A_175${T}1" "SCH6A.SCH6A_4#2${T}8" \
  "SCH6A.SCH6A_5#2${T}Lot 8" "SCH6A.BadS6Addresses#2${T}1" "Diags4.Diags4_40${T}1" "Diags4.Diags4_37${T}1"
# Mended: block 2 gets its address, block 3 loses its own; the flag clears on every copy.
"$RT" set "$D" "$WORK/d2.t213" "SCH6A.S6A3Line1=" "SCH6A.S6A2Line1=9 Lot Road" "SCH6A.S6A2City=Banff" \
  "SCH6A.S6A2Province=8" "SCH6A.S6A2PCode=T1L1A1" "SCH6A.S6A2Country=1" \
  "SCH6A.S6A1Line1#2=8 Lot Lane" "SCH6A.S6A1City#2=Banff" "SCH6A.S6A1Province#2=8" "SCH6A.S6A1PCode#2=T1L1A2" \
  "SCH6A.S6A1Country#2=1" || fail "set d2 exited $?"
expect_get "$WORK/d2.t213" "SCH6A.SCH6A_174${T}0" "SCH6A.SCH6A_175${T}0" "SCH6A.BadS6Addresses#1${T}0" \
  "SCH6A.BadS6Addresses#2${T}0" "Diags4.Diags4_40${T}0"

# Refused input: a negative amount, letters in an amount, a second copy of a one-copy form.
expect_status 2 set "$B" "$WORK/x.t213" "T106_2.T106_2_25#1=-5"
expect_status 2 set "$B" "$WORK/x.t213" "T106_2.T106_2_25#1=abc"
expect_status 2 new "$WORK/x.t213" --add-form "T1044#2"
"$RT" new "$WORK/e.t213" --add-form T1044 --set T1044.T1044_6=100 --set T1044.T1044_14=25 || fail "new e exited $?"
expect_status 2 set "$WORK/e.t213" "$WORK/x.t213" "T1044.T1044_7=-1"
expect_get "$WORK/e.t213" "T1044.T1044_15${T}125" "T1044.sanCalc80${T}125"

# The custom schedule: copies keep their own lines; amounts take no minus sign.
"$RT" new "$WORK/f.t213" --add-form "Sched#2" --set "Sched.Sched_1#1=7" --set "Sched.Sched_2#1=Rent" \
  --set "Sched.Sched_3#1=1200" --set "Sched.Sched_2#2=Fees" || fail "new f exited $?"
expect_get "$WORK/f.t213" "Sched.Sched_1#1${T}7" "Sched.Sched_3#1${T}1200" "Sched.Sched_2#2${T}Fees" "Sched.Sched_3#2${T}"
expect_status 2 set "$WORK/f.t213" "$WORK/x.t213" "Sched.Sched_4#1=-3"

# T1044 page 2: the certifying officer defaults to the T2 return's signing officer, a typed name
# stays and reaches the certification page, and emptying the entry brings the default back.
"$RT" new "$WORK/g.t213" --add-form T1044 --add-form Cert --set ID.Line951=Ann --set ID.Line950=Smith \
  --set T1044_2.NPOCertifier=Carl || fail "new g exited $?"
expect_get "$WORK/g.t213" "T1044_2.NPOCertifier${T}Carl" "Cert.Cert_4${T}Carl" "Cert.Cert_3${T}1"
"$RT" set "$WORK/g.t213" "$WORK/g2.t213" "T1044_2.NPOCertifier=" || fail "set g2 exited $?"
expect_get "$WORK/g2.t213" "T1044_2.NPOCertifier${T}Ann Smith" "Cert.Cert_4${T}Ann Smith"

[ "$failures" -eq 0 ] && echo "information returns: all passed"
exit $((failures > 0))
