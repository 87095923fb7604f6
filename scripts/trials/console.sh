#!/usr/bin/env bash
# The executable's options and console against bad input: each case must end as stated, in seconds.
# Runs on the embedded backend (no configuration file).
# Usage: scripts/trials/console.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
failed=0
check() { # NAME EXPECTED_RC EXPECTED_TEXT ARGS...
  local name=$1 want=$2 text=$3 rc=0
  shift 3
  timeout 60 "$app" "$@" >"$work/out.log" 2>&1 || rc=$?
  if [ "$rc" -eq "$want" ] && grep -qF -- "$text" "$work/out.log"; then
    printf '  ok    %s\n' "$name"
  else
    failed=$(( failed + 1 ))
    printf '  FAIL  %s: exit %d, wanted %d and "%s"; got:\n' "$name" "$rc" "$want" "$text"
    tail -n 3 "$work/out.log" | sed 's/^/        /'
  fi
}
mkdir -p "$work/folder"
printf 'wait 99999999999999999999\nquit\n' >"$work/huge-wait.txt"
printf 'wait-until scene Main 99999999999999999999\nquit\n' >"$work/huge-until.txt"
printf '\xef\xbb\xbfwait 0\nquit\n' >"$work/bom.txt"
printf 'wait 0\nwa\0it 1\nquit\n' >"$work/nul.txt"
printf 'wait 0\ntap \033[2J\nquit\n' >"$work/escape.txt"
check "--script DIR" 2 "cannot read the script" --data-dir "$work/d1" --script "$work/folder"
# Refused before anything is touched, as --config DIR is: no data folder, no lock, no backend.
if [ -e "$work/d1" ] || [ -e "$work/d1.lock" ] || grep -qF "Local backend at" "$work/out.log"; then
  failed=$(( failed + 1 ))
  printf '  FAIL  --script DIR touched the data folder or started the backend first\n'
else
  printf '  ok    --script DIR touches nothing\n'
fi
check "a NUL in a line" 1 'the line "wa\x00it 1" holds a control character' --data-dir "$work/d7" --script "$work/nul.txt"
grep -qF "nul.txt:2: the script stops here" "$work/out.log" ||
  { failed=$(( failed + 1 )); printf '  FAIL  the NUL line is not named by its number\n'; }
check "an escape in a line" 1 'holds a control character' --data-dir "$work/d8" --script "$work/escape.txt"
# Typed at the console: the line is refused and the next one runs.
rc=0
printf 'wa\0it 1\nquit\n' | timeout 60 "$app" --data-dir "$work/d9" >"$work/out.log" 2>&1 || rc=$?
if [ "$rc" -eq 0 ] && grep -qF 'the line "wa\x00it 1" holds a control character' "$work/out.log"; then
  printf '  ok    a NUL typed at the console\n'
else
  failed=$(( failed + 1 ))
  printf '  FAIL  a NUL typed at the console: exit %d; got:\n' "$rc"
  tail -n 3 "$work/out.log" | sed 's/^/        /'
fi
check "wait past a year" 1 "a number from 0 to 31536000" --data-dir "$work/d2" --script "$work/huge-wait.txt"
check "wait-until past a year" 1 "the time-out must be a number of seconds" --data-dir "$work/d3" --script "$work/huge-until.txt"
check "a byte-order mark" 0 "" --data-dir "$work/d4" --script "$work/bom.txt"
check "--config DIR" 1 "Configuration: cannot read" --config "$work/folder" --data-dir "$work/d5"
check "--config followed by an option" 2 "--config needs a value" --config --data-dir "$work/d6"
echo "console: $failed of 10 cases failed"
[ "$failed" -eq 0 ]
