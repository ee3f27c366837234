# Shared helpers of the end-to-end scripts: sourced with RT set to the returntool binary.
# Every figure a script expects is worked out by hand in its comments.
set -u
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
T=$'\t'

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run CMD...: returntool must succeed; its error line is shown otherwise.
run() {
  "$RT" "$@" >"$WORK/out" 2>"$WORK/err" || fail "returntool $* exited $?: $(cat "$WORK/err")"
}

# expect FILE CELL=VALUE...: one get of every cell (the file is opened afresh), compared
# cell by cell so that a failure names each wrong figure.
expect() {
  local file="$1"; shift
  local cells=() wants=() pair
  for pair in "$@"; do cells+=("${pair%%=*}"); wants+=("${pair#*=}"); done
  if ! "$RT" get "$file" "${cells[@]}" >"$WORK/got" 2>"$WORK/err"; then
    fail "get $(basename "$file") exited: $(cat "$WORK/err")"
    return
  fi
  local i=0 line
  while IFS= read -r line || [ -n "$line" ]; do
    local want="${cells[$i]}${T}${wants[$i]}"
    [ "$line" = "$want" ] || fail "$(basename "$file"): ${cells[$i]} is '${line#*$'\t'}', expected '${wants[$i]}'"
    i=$((i + 1))
  done <"$WORK/got"
  [ "$i" = "${#cells[@]}" ] || fail "$(basename "$file"): get printed $i lines for ${#cells[@]} cells"
}

# resave IN OUT: opens, recalculates and saves again (a harmless identification edit), so
# that the next checks read a return that went through two save and open cycles.
resave() { run set "$1" "$2" "ID.Internal_Other=second save"; }

finish() {
  if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
  echo "all passed"
  exit 0
}
