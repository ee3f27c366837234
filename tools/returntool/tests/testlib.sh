# Shared helpers of returntool's test scripts: sourced with RT set to the returntool binary.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
T=$'\t'

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_get FILE "PAGE.CELL<TAB>VALUE"...: one get of every cell, compared line by line.
expect_get() {
  local file="$1"; shift
  local cells=() want="" line
  for line in "$@"; do cells+=("${line%%$'\t'*}"); want+="$line"$'\n'; done
  "$RT" get "$file" "${cells[@]}" >"$WORK/got" 2>"$WORK/err" || fail "get $file exited $?: $(cat "$WORK/err")"
  local got
  got=$(cat "$WORK/got"; echo x)
  got="${got%x}"
  [ "$got" = "$want" ] || fail "get $file: expected
$want-- got
$got"
}

# expect_status STATUS CMD...: the exit status and one line on standard error.
expect_status() {
  local want="$1"; shift
  "$RT" "$@" >"$WORK/out" 2>"$WORK/err"
  local got=$?
  [ "$got" = "$want" ] || fail "$* exited $got, expected $want"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$* printed $(wc -l <"$WORK/err") lines on stderr: $(cat "$WORK/err")"
  grep -q '^returntool: ' "$WORK/err" || fail "$* printed no returntool line: $(cat "$WORK/err")"
}
