#!/usr/bin/env bash
# A score post that gets no answer: the foundation trainee plays the select-all game from its tile
# through the fault proxy, which holds the score post (it never reaches the backend). The result
# screen's Continue must come within 10 s of the post (the full-screen indicator covers it until
# the post ends), the trainee must reach Main from it, and the records must stay queued: the next
# start, through a proxy that lets everything pass, posts them, each once.
# Usage: scripts/trials/held-scores.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
start_devserver --trainee dev-trainee-zh
scores_path=/UserScores/NewScoresBaseContentful
failures=0

# From the programme list to the select-all game's tile, played, to the result screen.
play='wait-until essential 60\nwait 2\ntap "培训"\nwait-until text "Foundations One" 20\nwait 1\n'
play+='tap "Foundations One"\nwait-until all 60\nwait-until text "集 1" 10\nwait 1\n'
play+='tap "2"\nwait-until text "集 2" 5\nwait 1\ntap "集 2"\nwait 1\n'
play+='wait-until text "Select all that apply" 5\ntap "Select all that apply"\n'
play+='wait-until scene SelectAll 20\nwait-until text "开始" 5\nwait 1\ntap "开始"\n'
play+='wait-until text "Which are open questions?" 5\ntap "开始"\n'
play+='tap "What matters most to you?"\ntap "How do you use it today?"\ntap "提交"\n'
play+='wait-until text "Which greeting invites a reply?" 5\ntap "开始"\ntap "Next, please."\ntap "提交"\n'
# A look at the screen every second for 20 s: the first one where Continue can be touched.
play+=$(printf 'wait 1\\nscreen\\n%.0s' $(seq 20))
start_proxy "[{\"method\":\"POST\",\"path\":\"$scores_path\",\"stallSeconds\":200,\"status\":503,\"times\":1}]"
write_config "$work/config.json" "$proxy_port"
run_app "${play}tap \"继续\"\nwait-until scene Main 10\nquit\n" "$work/config.json" "$work/data"
stop_pid "$proxy_pid"
posts=$(count "$work/proxy.log" POST "$scores_path")
if [ "$posts" -ne 1 ]; then
  echo "  the game posted its scores $posts times (exit $app_rc)"; tail -n 20 "$work/app.log"; exit 1
fi
covered=$(python3 - "$work/app.log" <<'PY'
import re, sys
screens = ("\n" + open(sys.argv[1], errors="replace").read()).split("\nscene ")[1:]
print(next((str(i + 1) for i, s in enumerate(screens) if re.search(r'\[\d+\] button "继续"', s)), "more than 20"))
PY
)
printf '  held score post: Continue could be touched %s s after the game ended; left to Main: %s\n' \
  "$covered" "$([ "$app_rc" -eq 0 ] && echo yes || echo no)"
if [ "$app_rc" -ne 0 ] || [ "$covered" = "more than 20" ] || [ "$covered" -gt 10 ]; then
  failures=$(( failures + 1 ))
fi

start_proxy '[]'
write_config "$work/config.json" "$proxy_port"
run_app 'wait-until all 60\nwait 3\nquit\n' "$work/config.json" "$work/data"
stop_pid "$proxy_pid"
records=$(python3 -c '
import json, sys
rows = [r for r in map(json.loads, open(sys.argv[1])) if r["path"] == sys.argv[2]]
print(sum(len(json.loads(r["body"])) for r in rows))' "$work/requests.log" "$scores_path")
printf '  next start: %d score records reached the backend (2 played, the held post never arrived)\n' "$records"
[ "$records" -eq 2 ] || failures=$(( failures + 1 ))

echo "held-scores: $failures failures"
[ "$failures" -eq 0 ]
