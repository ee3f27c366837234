#!/bin/bash
# What returntool does around the files it reads and writes: a return open elsewhere, a lock
# left by a process that died, a file changed outside the program, a read-only file, a killed
# save's temporary copy, new files readable by their owner only, paths that are no file, and
# no preferences folder left behind.
set -u
RT="$1"
source "$(dirname "$0")/testlib.sh"

A="$WORK/a.t213" B="$WORK/b.t213"
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
umask 022
"$RT" new "$A" --province 5 --company-type 1 --fy-start 2013-01-01 --fy-end 2013-12-31 \
  --set T2_3.Line340=1000 || fail "new exited $?"
[ "$(stat -c %a "$A")" = 600 ] || fail "a new return is $(stat -c %a "$A"), not 600"

# Open elsewhere: another process holds the lock, so set neither reads nor writes the file.
exec 9>"$WORK/.a.t213.lock"
flock -n 9 || fail "the test could not take the lock"
echo 4242 >&9
expect_status 2 set "$A" "$A" T2_3.Line340=2000
grep -qF "a.t213 is open elsewhere (process 4242)" "$WORK/err" || fail "open elsewhere: $(cat "$WORK/err")"
expect_status 2 set "$WORK/none.t213" "$A" T2_3.Line340=2000
exec 9>&-
# Two processes saving one file at once: one of them is told the file is open elsewhere, the
# other's edit is saved whole.
"$RT" set "$A" "$A" T2_3.Line340=3000 2>"$WORK/e1" & p1=$!
"$RT" set "$A" "$A" T2_3.Line350=400 2>"$WORK/e2" & p2=$!
wait $p1; s1=$?
wait $p2; s2=$?
got=$("$RT" get "$A" T2_3.Line340 T2_3.Line350 | cut -f2 | paste -sd,)
case "$s1$s2:$got" in
  00:3000,400) ;;  # one after the other
  02:3000,) grep -q "open elsewhere" "$WORK/e2" || fail "second save: $(cat "$WORK/e2")" ;;
  20:1000,400) grep -q "open elsewhere" "$WORK/e1" || fail "first save: $(cat "$WORK/e1")" ;;
  *) fail "two saves at once: exits $s1 $s2, cells $got" ;;
esac

# A lock file left by a process that died holds no lock; a killed save's copy goes at the next
# save, a live process's copy stays.
(exit 0) & dead=$!
wait $dead
echo "$dead" >"$WORK/.a.t213.lock"
echo partial >"$WORK/.a.t213.$dead.tmp"
echo partial >"$WORK/.a.t213.$$.tmp"
"$RT" set "$A" "$A" T2_3.Line340=5000 || fail "set after a killed save exited $?"
[ -e "$WORK/.a.t213.$dead.tmp" ] && fail "the killed save's copy was left"
[ -e "$WORK/.a.t213.$$.tmp" ] || fail "a live process's copy was removed"
[ -e "$WORK/.a.t213.lock" ] && fail "the lock file was left"
expect_get "$A" "T2_3.Line340${T}5000"

# A file changed outside the program: the lowest bit of the first byte that differs between
# the return saved with 5000 and with 6000 on line 340, a digit of an amount (5 becomes 4).
"$RT" set "$A" "$B" T2_3.Line340=6000 || fail "set 6000 exited $?"
at=$(($(cmp "$A" "$B" | sed 's/.*byte \([0-9]*\).*/\1/') - 1))
cp "$A" "$B"
byte=$(od -An -tu1 -j "$at" -N1 "$B" | tr -d ' ')
printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$B" bs=1 seek="$at" conv=notrunc status=none
cmp -s "$A" "$B" && fail "the test did not change the file"
expect_status 2 get "$B" T2_3.Line340
grep -qF "was changed outside the program" "$WORK/err" || fail "changed file: $(cat "$WORK/err")"
"$RT" get --accept-changed "$B" T2_3.Line340 >/dev/null 2>"$WORK/err" ||
  fail "--accept-changed did not open the changed file: $(cat "$WORK/err")"

# A read-only file is refused and left as it was.
cp "$A" "$B"
chmod 400 "$B"
expect_status 2 set "$B" "$B" T2_3.Line340=6000
grep -qF "b.t213: it is read-only" "$WORK/err" || fail "read-only: $(cat "$WORK/err")"
cmp -s "$A" "$B" || fail "the read-only file changed"

# Paths that are no return file.
mkfifo "$WORK/pipe"
while IFS='|' read -r path what; do
  expect_status 2 get "$path" T2_3.Line340
  grep -qF "it is $what, not a return file" "$WORK/err" || fail "$path: $(cat "$WORK/err")"
done <<EOF2
$WORK|a folder
$WORK/pipe|a FIFO (named pipe)
/dev/null|a device
EOF2

[ -z "$(ls -A "$TMPDIR")" ] || fail "left in the temporary folder: $(ls -A "$TMPDIR")"
[ "$failures" -eq 0 ] && echo "files: ok"
exit "$failures"
