#!/usr/bin/env bash
# Memory of capped inputs: the peak resident size (/usr/bin/time -v) of a first start and of
# playing a mission conversation on the pilot trainee, beside the same runs with, through the fault
# proxy, the profile answer padded to just under SIZE MiB (default 32, its cap); with the
# conversation project grown to a valid CONV MiB (default 15, under its 16 MiB cap); and with the
# introductory task's face-animation file grown to a valid FACE MiB (default 40, under its 64 MiB
# cap). Each line gives the peak, what the input added to it and that as a multiple of the input;
# an input taking more than MOST times its size (default 3) counts as a fault.
# Usage: scripts/trials/memory.sh [BUILD_DIR] [SIZE] [CONV] [MOST] [FACE]
source "$(dirname "$0")/common.sh"
size_mib="${2:-32}" conv_mib="${3:-15}" most="${4:-3}" face_mib="${5:-40}"
start_devserver
python3 - "$work/conv.body" "$PWD/devserver/content/roleplay/call.xml" "$conv_mib" <<'PY'
import re, sys
out, call, mib = sys.argv[1], open(sys.argv[2], encoding="utf-8").read(), float(sys.argv[3])
# One conversation (ID 1) copied under new ids, its links following, until the project has the size.
start, end = call.index("<Conversation ID=\"1\">"), call.index("</Conversation>") + len("</Conversation>")
block, parts, k = call[start:end], [], 2
while len(call) + sum(map(len, parts)) < mib * (1 << 20):
    parts.append("\n" + re.sub(r'ConvoID="1"', f'ConvoID="{k}"', block.replace('<Conversation ID="1">', f'<Conversation ID="{k}">', 1)))
    k += 1
open(out, "w", encoding="utf-8").write(call[:end] + "".join(parts) + call[end:])
PY
conv_bytes=$(stat -c %s "$work/conv.body")
python3 - "$work/faces.body" "$PWD/devserver/content/roleplay/season-two-visit-faces.xml" "$face_mib" <<'PY'
import random, re, sys
out, faces, mib = sys.argv[1], open(sys.argv[2], encoding="utf-8").read(), float(sys.argv[3])
# One animation copied under new names into its group until the file has the size, its keys given
# other values so that the file packs no better than a real one (the archives refuse a bomb).
start = faces.index('<animation name="line_01">')
end = faces.index("</animation>", start) + len("</animation>")
block, parts, k, size = faces[start:end], [], 1, len(faces)
rng = random.Random(1)
def keys(match):
    n = int(match.group(2))
    values = " ".join(f"{i * 0.2 + rng.random() * 0.1:.4f} {rng.random():.4f} 0 0" for i in range(n))
    return f'{match.group(1)}{values}</curve>'
while size < mib * (1 << 20):
    copy = re.sub(r'(<curve name="[^"]*" num_keys="(\d+)">)[^<]*</curve>', keys,
                  block.replace('name="line_01"', f'name="grown_{k}"', 1))
    parts.append("\n      " + copy)
    size += len(copy) + 7
    k += 1
open(out, "w", encoding="utf-8").write(faces[:end] + "".join(parts) + faces[end:])
PY
face_bytes=$(stat -c %s "$work/faces.body")
faults=0
peak_of() { # RULES SCRIPT: the run's peak resident size in KiB
  start_proxy "$1"
  write_config "$work/config.json" "$proxy_port"
  rm -rf "$work/data" "$work/data.prefs.json"
  printf '%b' "$2" >"$work/script.txt"
  app_rc=0
  /usr/bin/time -v -o "$work/time.txt" timeout 300 "$app" --config "$work/config.json" --data-dir "$work/data" \
    --script "$work/script.txt" >"$work/app.log" 2>&1 || app_rc=$?
  stop_pid "$proxy_pid"
  # Runs in a command substitution: a failed run is counted through a file.
  if [ "$app_rc" -ne 0 ]; then
    echo "  a run ended with $app_rc: $(tail -n 3 "$work/app.log" | tr '\n' ' ')" >&2
    echo x >>"$work/failed-runs"
    cp "$work/app.log" "$work/failed-$(wc -l <"$work/failed-runs").log"
  fi
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt"
}
report() { # NAME BASE_KIB PEAK_KIB INPUT_BYTES
  python3 - "$@" "$most" <<'PY'
import sys
name, base, peak, size, most = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
added = (peak - base) * 1024
times = added / size
print(f"  {name:34s} peak {peak / 1024:6.0f} MiB (without it {base / 1024:4.0f} MiB): {added / 1048576:6.1f} MiB more, "
      f"{times:4.1f} times its {size / 1048576:.1f} MiB{'  TOO MUCH' if times > most else ''}")
sys.exit(1 if times > most else 0)
PY
}
start='wait-until all 120\nwait 2\nquit\n'
play='wait-until all 120\nplay-task 11\nwait-until scene RoleplayV4 30\nwait 3\nquit\n'
# The introductory task: its mission character imports the face file.
intro='wait-until all 120\nplay-task 1\nwait-until scene RoleplayV4 30\nwait 3\nquit\n'
base_start=$(peak_of '[]' "$start")
profile_bytes=$(( (size_mib << 20) - 4096 )) # just under the cap
padded=$(peak_of "[{\"method\":\"GET\",\"path\":\"/v3/Users/UserInfo\",\"padTo\":$profile_bytes}]" "$start")
base_play=$(peak_of '[]' "$play")
base_intro=$(peak_of '[]' "$intro")
# The conversation travels in the tasks archive: a devserver over a copy of the sample world with
# the grown project in place of the call's.
cp -r "$PWD/devserver/content" "$work/content"
cp "$work/conv.body" "$work/content/roleplay/call.xml"
cp "$work/conv.body" "$work/content/roleplay/check-in.xml"
stop_pid "$server_pid"
start_devserver --content "$work/content"
# A world with a large project takes a while to pack: the sign-in starts once it answers.
curl -s -o /dev/null -m 180 "http://127.0.0.1:$server_port/authorize" || true
grown=$(peak_of '[]' "$play")
# The face file is a medium of the trainee's profile: a devserver over another copy whose file
# the introductory task names is grown.
cp -r "$PWD/devserver/content" "$work/faces"
cp "$work/faces.body" "$work/faces/roleplay/season-two-visit-faces.xml"
stop_pid "$server_pid"
start_devserver --content "$work/faces"
curl -s -o /dev/null -m 180 "http://127.0.0.1:$server_port/authorize" || true
faced=$(peak_of '[]' "$intro")
echo "memory (a normal first start peaks at $(( base_start / 1024 )) MiB):"
report "profile answer at $size_mib MiB" "$base_start" "$padded" "$profile_bytes" || faults=$(( faults + 1 ))
report "conversation project of $(( conv_bytes >> 20 )) MiB" "$base_play" "$grown" "$conv_bytes" || faults=$(( faults + 1 ))
report "face file of $(( face_bytes >> 20 )) MiB" "$base_intro" "$faced" "$face_bytes" || faults=$(( faults + 1 ))
[ -f "$work/failed-runs" ] && faults=$(( faults + $(wc -l <"$work/failed-runs") ))
echo "memory: $faults faults"
[ "$faults" -eq 0 ]
