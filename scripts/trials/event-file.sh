#!/usr/bin/env bash
# The analytics stand-in's event file across many starts: a data folder whose
# analytics-events.jsonl already holds more than the file's bound (as after hundreds of starts)
# gets STARTS more starts; after each the file must be within the bound (256 KiB), end with this
# start's events, and hold whole JSON lines only.
# Usage: scripts/trials/event-file.sh [BUILD_DIR] [STARTS]   (default build/release, 3)
source "$(dirname "$0")/common.sh"
starts="${2:-3}"
bound=262144
start_devserver
write_config "$work/config.json" "$server_port"

run_app 'wait-until all 90\nquit\n' "$work/config.json" "$work/data"
[ "$app_rc" -eq 0 ] || { echo "event-file: the first start failed"; tail -n 20 "$work/app.log"; exit 1; }
events="$work/data/analytics-events.jsonl"
# Earlier starts' events, 300 KiB of them, oldest first.
python3 - "$events" <<'PY'
import json, sys
path = sys.argv[1]
lines = [json.dumps({"seq": i, "utc": "2020-01-01T00:00:00Z", "call": "LogCustomEvent", "name": "old",
                     "properties": {"n": i, "pad": "x" * 200}}) for i in range(1300)]
with open(path) as f:
    now = f.read()
with open(path, "w") as f:
    f.write("\n".join(lines) + "\n" + now)
PY
failed=0
for start in $(seq "$starts"); do
  run_app 'wait-until all 90\nquit\n' "$work/config.json" "$work/data"
  size=$(stat -c %s "$events")
  verdict=$(python3 - "$events" <<'PY'
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
broken = sum(1 for l in lines if not l.startswith("{") or not l.endswith("}"))
for l in lines:
    try:
        json.loads(l)
    except ValueError:
        broken += 1
last = json.loads(lines[-1]) if lines else {}
print("broken=%d last_old=%s" % (broken, last.get("name") == "old"))
PY
)
  status=ok
  [ "$app_rc" -eq 0 ] || status="start failed ($app_rc)"
  [ "$size" -le "$bound" ] || status="$status, $size bytes past the bound"
  case "$verdict" in broken=0\ last_old=False) ;; *) status="$status, $verdict" ;; esac
  [ "$status" = ok ] || failed=$(( failed + 1 ))
  printf '  start %d: %d bytes: %s\n' "$start" "$size" "$status"
done
echo "event-file: $failed of $starts starts failed"
[ "$failed" -eq 0 ]
