#!/usr/bin/env bash
# kill -9 during the module archive's download, at chosen points, then starts again. The devserver
# pads its archives (PAD bytes, default 32 MiB) so that the download spans many fragments, and the
# fault proxy sends it slowly (RATE bytes a second, default 4 MiB) so that the points can be chosen:
#   after-checkpoint  just after the preference file took a new count
#   between           while the file on disk is a fragment or more past the saved count
#   random            at a random instant of the download
# After each kill the saved count must not exceed the file on disk; each next start must resume
# from the saved count (its archive request asks for the bytes from there on); the last start (no slowing) must reach "all data
# loaded" with the module byte for byte a clean start's. No start may hang.
# Usage: scripts/trials/kill-downloads.sh [BUILD_DIR]   (ROUNDS=N sets the rounds of the cycle)
source "$(dirname "$0")/common.sh"
pad=${PAD:-33554432}
rate=${RATE:-4194304}
fragment=1048576
start_devserver --pad-archives "$pad"

clean=$(clean_module_sum)

# watch MODE PID: waits for the chosen point of the app's download, kills it and prints
# "COUNT FILE" as they are after the kill (the count the next start reads, the bytes on disk).
watch() {
  python3 - "$work/data.prefs.json" "$work/data" "$1" "$2" "$fragment" <<'EOF'
import json, os, random, signal, sys, time
prefs, data, mode, pid, fragment = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
def count():
    try:
        values = json.load(open(prefs))
    except (OSError, ValueError):
        return 0
    for key, value in values.items():
        if key.startswith("core|") and key.endswith("S1-combined.zip|progress"):
            return int(value)
    return 0
def size():
    for folder, _, files in os.walk(data):
        if "S1-combined.zip" in files:
            return os.path.getsize(os.path.join(folder, "S1-combined.zip"))
    return 0
def running():
    try:
        return open("/proc/%d/stat" % pid).read().split()[2] != "Z"
    except OSError:
        return False
first, grown = count(), size()
until = time.time() + 120
when = None
while time.time() < until and running():
    c, f = count(), size()
    if mode == "after-checkpoint" and c > first:
        break
    if mode == "between" and f >= c + fragment and f > grown:
        break
    if mode == "random" and f > grown:
        when = when or time.time() + random.uniform(0, 1.5)
        if time.time() >= when:
            break
    time.sleep(0.005)
try:
    os.kill(pid, signal.SIGKILL)
except ProcessLookupError:
    pass
while running():
    time.sleep(0.01)
print(count(), size())
EOF
}

# resumed_from N: the last archive request asked for the bytes from N on.
resumed_from() {
  grep '"path": "/content/en-US/S1-combined.zip"' "$work/proxy.log" | tail -n 1 | grep -q "\"range\": \"bytes=$1-\""
}

rounds=${ROUNDS:-2}
rm -rf "$work/data" "$work/data.prefs.json"
start_proxy "[{\"method\":\"GET\",\"path\":\"/content/en-US/S1-combined.zip\",\"rate\":$rate}]"
write_config "$work/config.json" "$proxy_port"
printf 'wait-until all 300\nquit\n' >"$work/script.txt"
kills=0 bad=0 resumed=0 previous=0
for round in $(seq "$rounds"); do
  for mode in after-checkpoint between random; do
    "$app" --config "$work/config.json" --data-dir "$work/data" --script "$work/script.txt" \
      >"$work/app.log" 2>&1 &
    pid=$!
    read -r saved onDisk < <(watch "$mode" "$pid")
    wait "$pid" 2>/dev/null || true
    kills=$(( kills + 1 ))
    verdict=ok
    if [ "$saved" -gt "$onDisk" ]; then verdict="the count exceeds the file"; bad=$(( bad + 1 )); fi
    if [ "$previous" -gt 0 ]; then
      if resumed_from "$previous"; then
        resumed=$(( resumed + 1 ))
      else
        verdict="did not resume from $previous"; bad=$(( bad + 1 ))
      fi
    fi
    printf '  round %d %-17s killed: count %9d, file %9d: %s\n' "$round" "$mode" "$saved" "$onDisk" "$verdict"
    previous=$saved
  done
done
stop_pid "$proxy_pid"
start_proxy '[]' "$proxy_port"
printf 'wait-until all 120\nquit\n' >"$work/script.txt"
run_app 'wait-until all 120\nquit\n' "$work/config.json" "$work/data"
sum=$(module_sum "$work/data" 2>/dev/null || echo none)
final=ok
if [ "$app_rc" -ne 0 ]; then final="did not load ($app_rc)"; bad=$(( bad + 1 ));
elif [ "$sum" != "$clean" ]; then final="the module differs from the server's"; bad=$(( bad + 1 ));
elif [ "$previous" -gt 0 ] && ! resumed_from "$previous"; then
  final="did not resume from $previous"; bad=$(( bad + 1 ))
fi
left=$(find "$work/data" -name '*.tmp.*' -o -name '*.part.*' | wc -l)
[ "$left" -eq 0 ] || { final="$final; $left temporaries left"; bad=$(( bad + 1 )); }
echo "  last start: $final"
echo "kill-downloads: $kills kills during a $(( pad / 1048576 )) MiB download, $resumed resumed from the saved count, $bad failed"
[ "$bad" -eq 0 ]
