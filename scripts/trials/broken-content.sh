#!/usr/bin/env bash
# Broken content, through the fault proxy, each on a first start of the pilot trainee:
#  - the mission conversations' projects (the call and the check-in, task 11 plays one) truncated,
#    empty, not XML, of another root, over its 16 MiB cap: "play-task 11" must show the asset error
#    popup ("cannot be played");
#  - the opening guideline's PDF damaged, empty, without pages, an HTML error page: tapping it must
#    show the viewer's "cannot be opened" message.
# No run may crash or hang, and each must say so on the screen (SILENT when it does not).
# Usage: scripts/trials/broken-content.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
start_devserver
python3 - "$work" "$PWD/devserver/content/roleplay/call.xml" <<'PY'
import base64, os, sys
work, call = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
bodies = {
    "truncated": call[: len(call) // 2],
    "empty": "",
    "notxml": '{"conversations": []}',
    "root": '<conversation title="Customer visit"/>',
    # Past the cap with bytes that do not compress, so that its archive is not refused as a bomb.
    "overcap": call + "<!-- " + base64.b64encode(os.urandom(12 << 20)).decode() + " -->",
    "damaged": "%PDF-1.4\nnot really a document",
    "pageless": "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                "trailer << /Root 1 0 R >>\n%%EOF\n",
    "html": "<html><body><h1>502 Bad Gateway</h1></body></html>",
}
for name, text in bodies.items():
    open(f"{work}/{name}.body", "w", encoding="utf-8").write(text)
PY
runs=0 crashes=0 hangs=0 silent=0
try() { # PATH (none: as served) BODY SCRIPT EXPECTED_TEXT
  runs=$(( runs + 1 ))
  local rules='[]'
  [ -z "$1" ] || rules="[{\"method\":\"GET\",\"path\":\"$1\",\"status\":200,\"bodyFile\":\"$work/$2.body\"}]"
  start_proxy "$rules"
  write_config "$work/config.json" "$proxy_port"
  rm -rf "$work/data" "$work/data.prefs.json"
  run_app "$3" "$work/config.json" "$work/data"
  stop_pid "$proxy_pid"
  mark=ok
  if [ "$app_rc" -eq 124 ]; then hangs=$(( hangs + 1 )); mark=HANG
  elif [ "$app_rc" -ge 128 ]; then crashes=$(( crashes + 1 )); mark="CRASH($app_rc)"
  elif [ "$app_rc" -ne 0 ]; then mark="exit$app_rc"
  fi
  # The screen's own text (quoted as "screen" prints it), not the log line that names the fault.
  if ! grep -qF "\"$4" "$work/app.log"; then silent=$(( silent + 1 )); mark="$mark,SILENT"; fi
  result="$result $2=$mark"
}
# The conversation travels in the tasks archive: each broken project is served by a devserver of
# its own over a copy of the sample world with that project in place of the call's.
cp -r "$PWD/devserver/content" "$work/content"
result="  conversation project:"
for body in truncated empty notxml root overcap; do
  cp "$work/$body.body" "$work/content/roleplay/call.xml"
  cp "$work/$body.body" "$work/content/roleplay/check-in.xml"
  stop_pid "$server_pid"
  start_devserver --content "$work/content"
  # A world with a large project takes a while to pack: the sign-in starts once it answers.
  curl -s -o /dev/null -m 180 "http://127.0.0.1:$server_port/authorize" || true
  try "" "$body" 'wait-until all 120\nplay-task 11\nwait-until scene RoleplayV4 30\nwait 3\nscreen\nquit\n' \
    "This role-play cannot be played"
done
echo "$result"
stop_pid "$server_pid"
start_devserver
result="  guideline PDF:"
for body in damaged empty pageless html; do
  try /sp/pdf1/h12/opening.pdf "$body" 'wait-until all 120\ntap "Training"\nwait 6\ntap "Guidelines"\nwait-until text "Opening guide" 10\ntap "Opening guide"\nwait 3\nscreen\nquit\n' \
    "This document cannot be opened."
done
echo "$result"
echo "broken-content: $runs runs: $crashes crashes, $hangs hangs, $silent said nothing on the screen"
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$silent" -eq 0 ]
