#!/usr/bin/env bash
# Hostile JSON answers, through the fault proxy: each backend and identity answer the app reads is
# replaced (every time it is asked) by a malformed, HTML, empty, root-string, 200,000-deep,
# wrong-typed, huge-numbered or 40 MB answer, for WAIT seconds of a first start. No start may crash or hang (the
# app must still answer "screen" at the end), none may become a storm (more than 6 sign-in pages
# in the window), and none may stand still: a screen that still shows "Loading..." with no retry
# to touch is STUCK (a failed load step ends on its retry popup).
# BODIES="empty huge" tries only those answers.
# Usage: scripts/trials/hostile-answers.sh [BUILD_DIR] [WAIT]   (default build/release, 8 s)
source "$(dirname "$0")/common.sh"
wait_seconds="${2:-8}"
start_devserver
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
bodies = {
    "malformed": '{"UserProfile": {"Company": ',
    "html": "<html><body><h1>502 Bad Gateway</h1></body></html>",
    "empty": "",
    "string": '"a root string"',
    "deep": "[" * 200000 + "]" * 200000,
    "types": '{"UserProfile": [1, 2], "TrainingPrograms": "none", "Task0": 7, "access_token": 5, "refresh_token": [],'
             ' "OverallScore": "high", "Badges": {"a": null}, "elx": true, "alx": -1}',
    "numbers": '{"UserProfile": {"Id": 1e400, "Company": {"DataVersion": 99999999999999999999999999,'
               ' "DatabaseId": -1e308}}, "TrainingPrograms": [{"Id": 1e999, "SortOrder": -99999999999999999999}]}',
    "huge": '{"pad": "' + "x" * (40 << 20) + '"}',
}
for name, text in bodies.items():
    open(f"{work}/{name}.body", "w").write(text)
PY
paths="POST:/oauth/token GET:/userinfo GET:/v3/Users/UserInfo GET:/v3/UserProgress/Progress GET:/v3/Badges/User GET:/v4/Performances/UserPerformances GET:/v4/User/dev-trainee/Tasks GET:/v3/User/dev-trainee/Notes GET:/v4/Modules/GetTrainingData"
runs=0 crashes=0 hangs=0 storms=0 stuck=0
for entry in $paths; do
  method=${entry%%:*} path=${entry#*:}
  line="  $method $path:"
  for body in ${BODIES:-malformed html empty string deep types numbers huge}; do
    runs=$(( runs + 1 ))
    start_proxy "[{\"method\":\"$method\",\"path\":\"$path\",\"status\":200,\"bodyFile\":\"$work/$body.body\"}]"
    write_config "$work/config.json" "$proxy_port"
    rm -rf "$work/data" "$work/data.prefs.json"
    run_app "wait $wait_seconds\nscreen\nquit\n" "$work/config.json" "$work/data"
    pages=$(count "$work/proxy.log" GET /authorize)
    stop_pid "$proxy_pid"
    mark=ok
    if [ "$app_rc" -eq 124 ]; then hangs=$(( hangs + 1 )); mark=HANG
    elif [ "$app_rc" -ge 128 ]; then crashes=$(( crashes + 1 )); mark="CRASH($app_rc)"
    elif [ "$app_rc" -ne 0 ]; then mark="exit$app_rc"
    fi
    if [ "$pages" -gt 6 ]; then storms=$(( storms + 1 )); mark="$mark,STORM($pages)"; fi
    if [ "$app_rc" -eq 0 ] && [ "$(last_screen "$work/app.log")" = loading ]; then
      stuck=$(( stuck + 1 )); mark="$mark,STUCK"
    fi
    line="$line $body=$mark"
  done
  echo "$line"
done
echo "hostile-answers: $runs answers: $crashes crashes, $hangs hangs, $storms storms, $stuck stuck on \"Loading...\""
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$storms" -eq 0 ] && [ "$stuck" -eq 0 ]
