#!/usr/bin/env bash
# The device window driven as a desktop user would: a real X server (Xvfb), the mouse and the
# keyboard through xdotool, the foundation trainee from her programme list through a game, the
# session role-play, the badges and the settings (a switch, the profile's edit mode, typing, the
# Escape key), with a screenshot of the window's own frame at each step.
# Usage: scripts/trials/window-journey.sh [BUILD_DIR [OUT_DIR]] (build/release, /tmp/voxla-window-journey)
#
# The app runs with `--window --script`: the script only watches (it waits for what a click must
# bring and saves the frame, "NN-name.png"); every touch and key comes through X. A click that
# misses leaves the script waiting until its time runs out, and the journey fails there. The
# places clicked are the controls' centres on the 1080 x 1920 screen, mapped into the window.
# What it proves and what not: that X mouse presses, moves and releases, typed keys and Escape
# reach the app through SDL as a finger and a phone keyboard; not that anything is heard (the
# audio driver is SDL's dummy one: `sounds` at the end lists what a speaker would have played),
# nor that a person finds the screens usable.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
build="${1:-build/release}"
out="$(realpath -m "${2:-/tmp/voxla-window-journey}")"
app="$build/app/voxla"
[ -x "$app" ] || { echo "no $app: build it first" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install -y xvfb xdotool)" >&2; exit 2; }
done
mkdir -p "$out"
rm -f "$out"/*.png
work="$(mktemp -d)"
display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1200x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy VOXLA_RANDOM_SEED="${VOXLA_RANDOM_SEED:-7}"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The watching script: each `shot` saves the frame once what the last touches must bring is there.
cat >"$work/watch.txt" <<SCRIPT
wait-until essential 60
wait 1
screenshot $out/01-programmes.png
wait-until all 90
wait-until text "您解锁了一枚徽章！" 30
wait 1.5
screenshot $out/02-badge-award.png
wait 1.5
screenshot $out/03-main.png
wait 1
screenshot $out/04-main-without-hint.png
wait-until text "Quick choice" 10
wait 1.5
screenshot $out/05-episode.png
wait-until scene MultipleChoiceB 10
wait-until text "开始" 5
wait 1
screenshot $out/06-game-objective.png
wait-until text "QUESTION 1" 10
wait 1
screenshot $out/07-game-question.png
wait-until text "QUESTION 2" 15
wait 0.5
screenshot $out/08-game-answered.png
wait-until text "退出游戏" 5
wait 0.5
screenshot $out/09-game-pause.png
wait-until scene Main 15
wait-until text "集 1" 10
wait 2
screenshot $out/10-main-again.png
wait-until scene RoleplayV3 10
wait-until text "继续" 10
wait 1
screenshot $out/11-roleplay-briefing.png
wait-until text "早上好！我想给女儿买一辆自行车。" 15
wait 1
screenshot $out/12-roleplay-line.png
wait-until text "退出游戏" 5
wait 0.5
screenshot $out/13-roleplay-pause.png
wait-until scene Main 15
wait 2
screenshot $out/14-main.png
wait-until text "Share a win" 10
wait 1
screenshot $out/15-badges.png
wait-until text "个人资料" 10
wait 1
screenshot $out/16-settings.png
wait 1.5
screenshot $out/17-music-off.png
wait-until text "编辑" 10
wait 1
screenshot $out/18-profile.png
wait-until text "保存" 10
wait 1
screenshot $out/19-edit.png
wait 4
wait-until text "保存" 1
screen
screenshot $out/20-typed-and-keyboard-away.png
wait-until text "个人资料" 10
wait 1
screenshot $out/21-back-on-settings.png
sounds
quit
SCRIPT

data="$work/data"
"$app" --window --trainee dev-trainee-zh --data-dir "$data" --script "$work/watch.txt" >"$out/journey.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Voxla$' 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "FAILED: no window appeared (see $out/journey.log)"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null

# The screen's point (x right, y down, 1080 x 1920) in the root window: the picture is scaled to
# fit the window with its aspect and centred.
at() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  awk -v x="$1" -v y="$2" -v wx="$X" -v wy="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    printf "%d %d", wx + (w - 1080 * s) / 2 + x * s, wy + (h - 1920 * s) / 2 + y * s }'
}
# await NAME: until the watching script saved that step's frame (or ended).
await() {
  for _ in $(seq 1200); do
    [ -f "$out/$1.png" ] && { sleep 0.3; return 0; }
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAILED before $1 (see $out/journey.log)"
  exit 1
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(at "$1" "$2") mousedown 1 sleep 0.08 mouseup 1
  sleep 0.4
}
await 01-programmes && click 200 142          # "Foundations One"
await 02-badge-award && click 1026 55         # the notice's "x"
await 03-main && click 593 347                # the guidelines hint's "关闭"
await 04-main-without-hint && click 199 450   # the episode card "集 1"
await 05-episode && click 260 1352            # the "Quick choice" tile
await 06-game-objective && click 540 1574     # "开始"
await 07-game-question && click 250 1080      # "Within the hour"
await 08-game-answered && click 125 76        # "退出"
await 09-game-pause && click 377 1055         # "退出游戏"
await 10-main-again && click 739 188          # the role-play banner's "开始"
await 11-roleplay-briefing && click 539 1723  # "继续"
await 12-roleplay-line && click 1025 28       # the header's "x"
await 13-roleplay-pause && click 377 1055     # "退出游戏"
await 14-main && click 472 1840               # "徽章"
await 15-badges && click 1012 1840            # "设置"
await 16-settings && click 879 446            # the "音乐" switch
await 17-music-off && click 535 337           # "个人资料"
await 18-profile && click 236 945             # "编辑"
await 19-edit && {
  click 200 585                               # the name field
  xdotool type --delay 60 " Ann"
  sleep 0.5
  xdotool key Escape                          # the keyboard goes away, the page stays
}
await 20-typed-and-keyboard-away && xdotool key Escape # now back
wait "$app_pid"
status=$?
app_pid=""
shots=$(find "$out" -maxdepth 1 -name "*.png" | wc -l)
if [ "$status" -ne 0 ]; then
  echo "FAILED: the app ended with $status after $shots screenshots (see $out/journey.log)"
  exit 1
fi
# The typed name is in the field, and the first Escape left the edit page standing.
if ! grep -q 'input EditName: "Development Trainee (Foundation) Ann"' "$out/journey.log"; then
  echo "FAILED: the typed text did not reach the name field (see $out/journey.log)"
  exit 1
fi
echo "journey done: $shots screenshots in $out; what a speaker would have played:"
sed -n '/^sounds/,$p;/" on /p' "$out/journey.log" | grep '" on ' | sort | uniq -c | sort -rn | head -12
