#!/usr/bin/env bash
# Score posts that go wrong, the foundation trainee playing the select-all game from its tile
# through the fault proxy:
#  - a post that gets no answer (the proxy holds it; it never reaches the backend): the result
#    screen's Continue must come within 10 s of the post (the full-screen indicator covers it until
#    the post ends), and the two records must stay queued in the trainee's queue file;
#  - a post whose answer is lost (the backend took it, the proxy closes the connection instead of
#    answering): the records stay queued and are posted again (at once or at the next start); the backend's own
#    store (its SQLite file) must then hold each record once: no record lost, no duplicate.
# Usage: scripts/trials/held-scores.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
start_devserver --trainee dev-trainee-zh --state "$work/backend.db"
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
# Continue shows once the indicator leaves it: then the app quits at once.
play+='wait-until text "继续" 90\nquit\n'
start_proxy "[{\"method\":\"POST\",\"path\":\"$scores_path\",\"stallSeconds\":200,\"status\":503,\"times\":1}]"
write_config "$work/config.json" "$proxy_port"
run_app "$play" "$work/config.json" "$work/data"
ended=$(date +%s.%N)
stop_pid "$proxy_pid"
posted=$(python3 -c '
import json, sys
print(next((r["t"] for r in map(json.loads, open(sys.argv[1])) if r["path"] == sys.argv[2]), ""))' \
  "$work/proxy.log" "$scores_path")
if [ -z "$posted" ]; then
  echo "  the game posted no scores (exit $app_rc)"; tail -n 20 "$work/app.log"; exit 1
fi
covered=$(python3 -c "import sys; print(f'{float(sys.argv[1]) - float(sys.argv[2]):.1f}')" "$ended" "$posted")
printf '  held score post: Continue could be touched %s s after the post (exit %d)\n' "$covered" "$app_rc"
if [ "$app_rc" -ne 0 ] || python3 -c "import sys; sys.exit(float(sys.argv[1]) <= 10)" "$covered"; then
  failures=$(( failures + 1 ))
fi

# The two records wait in the trainee's queue file for the next post.
queued=$(cat "$work/data/uploadQueues/"* 2>/dev/null | grep -a -o GameContentfulId | wc -l)
printf '  records waiting in the queue file: %d of the 2 played\n' "$queued"
[ "$queued" -eq 2 ] || failures=$(( failures + 1 ))
lost=$(( queued < 2 ? 2 - queued : 0 ))

# The answer to the post is lost; the next start posts the queued records again.
start_proxy "[{\"method\":\"POST\",\"path\":\"$scores_path\",\"dropAnswer\":true,\"times\":1}]"
write_config "$work/config.json" "$proxy_port"
run_app "$play" "$work/config.json" "$work/lost"
played_rc=$app_rc
run_app 'wait-until essential 60\nwait 5\nquit\n' "$work/config.json" "$work/lost"
posts=$(count "$work/proxy.log" POST "$scores_path")
stop_pid "$proxy_pid"
stop_pid "$server_pid"
queued=$(cat "$work/lost/uploadQueues/"* 2>/dev/null | grep -a -o GameContentfulId | wc -l || true)
# One row per record the backend holds; a record is its trainee, game, question and completion
# time, read from the stored body itself.
read -r held duplicates < <(python3 - "$work/backend.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
rows = db.execute("""SELECT count(*) FROM scores GROUP BY trainee, json_extract(body, '$.GameID'),
                     json_extract(body, '$.GameContentfulId'), json_extract(body, '$.GameCompletedTime')""").fetchall()
print(len(rows), sum(n - 1 for (n,) in rows))
PY
)
printf '  lost answer: %d score posts, %d records on the backend, %d duplicates, %d still queued (exits %d, %d)\n' \
  "$posts" "$held" "$duplicates" "$queued" "$played_rc" "$app_rc"
# Neither on the backend nor waiting for the next post: gone.
lost=$(( lost + (held + queued < 2 ? 2 - held - queued : 0) ))
if [ "$played_rc" -ne 0 ] || [ "$app_rc" -ne 0 ] || [ "$posts" -lt 2 ] || [ "$held" -ne 2 ] || [ "$queued" -ne 0 ]; then
  failures=$(( failures + 1 ))
fi

echo "held-scores: $failures failures, $lost records lost, $duplicates duplicates on the backend"
[ "$failures" -eq 0 ] && [ "$duplicates" -eq 0 ]
