#!/usr/bin/env bash
# Two or three instances on one data folder. Each round starts INSTANCES apps at once on an empty
# data folder: exactly one may run (and must reach "all data loaded"); every other must exit 1 with
# "another voxla is using DATA" at once and change nothing.
# Usage: scripts/trials/two-instances.sh [BUILD_DIR] [ROUNDS] [INSTANCES]   (default build/release, 10, 3)
source "$(dirname "$0")/common.sh"
rounds="${2:-10}"
instances="${3:-3}"
start_devserver
write_config "$work/config.json" "$server_port"
printf 'wait-until all 90\nwait 1\nquit\n' >"$work/all.txt"
ran=0 refused=0 failed=0
for round in $(seq "$rounds"); do
  rm -rf "$work/data" "$work/data.prefs.json"
  started=()
  for i in $(seq "$instances"); do
    "$app" --config "$work/config.json" --data-dir "$work/data" --script "$work/all.txt" >"$work/app$i.log" 2>&1 &
    started+=("$!")
  done
  loaded=0 others=0 bad=0
  for i in $(seq "$instances"); do
    rc=0
    wait "${started[$((i - 1))]}" || rc=$?
    if [ "$rc" -eq 0 ]; then
      loaded=$(( loaded + 1 ))
    elif [ "$rc" -eq 1 ] && grep -q "another voxla is using" "$work/app$i.log"; then
      others=$(( others + 1 ))
    else
      bad=$(( bad + 1 ))
      echo "round $round: instance $i ended with $rc:"
      tail -n 5 "$work/app$i.log" | sed 's/^/    /'
    fi
  done
  ran=$(( ran + loaded )) refused=$(( refused + others )) failed=$(( failed + bad ))
  printf 'round %2d: %d loaded, %d refused the folder, %d failed\n' "$round" "$loaded" "$others" "$bad"
  [ "$loaded" -eq 1 ] || failed=$(( failed + 1 ))
done
echo "two-instances: $(( rounds * instances )) instances: $ran loaded, $refused refused, $failed failures"
[ "$failed" -eq 0 ]
