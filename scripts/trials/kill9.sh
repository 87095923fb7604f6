#!/usr/bin/env bash
# kill -9 during a first start. Each trial starts the app on an empty data folder, kills it with
# SIGKILL at random instants (KILLS in a row, each start killed 0.1-4 s in), then starts it once
# more: that start must reach "all data loaded" and Main, leave no temporary file of an atomic
# write or an extraction ("NAME.tmp.XXXXXX", "NAME.part.XXXXXX") and no folder set aside
# ("NAME.old.XXXXXX") in the data folder or beside the preference file, and hold every file a
# clean first start leaves (nothing lost). Last, a folder set aside as a kill between the two
# renames of a folder's replacement leaves it must be back in its place after the next start.
# Usage: scripts/trials/kill9.sh [BUILD_DIR] [TRIALS] [KILLS]   (default build/release, 20, 1)
source "$(dirname "$0")/common.sh"
trials="${2:-20}"
kills="${3:-1}"
start_devserver
write_config "$work/config.json" "$server_port"

files_of() { (cd "$1" && find . -type f ! -name '*.tmp.*' ! -name '*.part.*' | sort); }
# Temporaries of atomic writes and extractions, and folders set aside while one was replaced
# ("NAME.old.XXXXXX"), which the next start must have cleared.
leftovers_of() { { find "$1" -name '*.tmp.*' -o -name '*.part.*' -o -name '*.old.*'; ls "$work" | grep -E '\.(tmp|part|old)\.' || true; } | grep -c . || true; }

run_app 'wait-until all 90\nwait 2\nquit\n' "$work/config.json" "$work/clean"
[ "$app_rc" -eq 0 ] || { echo "kill9: the clean start failed"; tail -n 20 "$work/app.log"; exit 1; }
files_of "$work/clean" >"$work/clean.files"

recovered=0 leftover=0 lost=0 killed=0
printf 'wait-until all 90\nwait 5\nquit\n' >"$work/long.txt"
for trial in $(seq "$trials"); do
  rm -rf "$work/data" "$work/data.prefs.json" "$work/data.lock"
  instants=""
  for _ in $(seq "$kills"); do
    "$app" --config "$work/config.json" --data-dir "$work/data" --script "$work/long.txt" >/dev/null 2>&1 &
    pid=$!
    delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 0.1 + (r / 32767) * 3.9 }')
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null && killed=$(( killed + 1 ))
    wait "$pid" 2>/dev/null || true
    instants="$instants $delay"
  done
  run_app 'wait-until all 90\nwait 2\nquit\n' "$work/config.json" "$work/data"
  left=$(leftovers_of "$work/data")
  missing=$(comm -23 "$work/clean.files" <(files_of "$work/data") | grep -c . || true)
  status=ok
  if [ "$app_rc" -eq 0 ]; then recovered=$(( recovered + 1 )); else status="start after the kill failed ($app_rc)"; fi
  [ "$left" -eq 0 ] || { leftover=$(( leftover + left )); status="$status, $left temporaries or set-aside folders left"; }
  [ "$missing" -eq 0 ] || { lost=$(( lost + 1 )); status="$status, $missing files missing"; }
  printf 'trial %2d: killed at%s s: %s\n' "$trial" "$instants" "$status"
done
# A kill between the two renames that put a fresh folder in an old one's place leaves the old one
# set aside with nothing in its place, a window too narrow for the random kills to find: made here
# of the last trial's tasks folder, the next start must put it back and leave nothing aside.
aside_status=ok
if [ -d "$work/data/tasks" ]; then
  mv "$work/data/tasks" "$work/data/tasks.old.K9asid"
  run_app 'wait-until all 90\nwait 2\nquit\n' "$work/config.json" "$work/data"
  left=$(leftovers_of "$work/data")
  missing=$(comm -23 "$work/clean.files" <(files_of "$work/data") | grep -c . || true)
  [ "$app_rc" -eq 0 ] || { recovered=$(( recovered - 1 )); aside_status="the start failed ($app_rc)"; }
  [ "$left" -eq 0 ] || { leftover=$(( leftover + left )); aside_status="$aside_status, $left set-aside folders left"; }
  [ "$missing" -eq 0 ] || { lost=$(( lost + 1 )); aside_status="$aside_status, $missing files missing"; }
else
  aside_status="no tasks folder to set aside"
  lost=$(( lost + 1 ))
fi
echo "folder set aside by a kill between two renames: $aside_status"
echo "kill9: $killed kills in $trials trials; $recovered next starts reached all data and Main; $leftover temporaries or set-aside folders left; $lost trials lost files"
[ "$recovered" -eq "$trials" ] && [ "$leftover" -eq 0 ] && [ "$lost" -eq 0 ]
