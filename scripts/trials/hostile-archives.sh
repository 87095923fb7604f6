#!/usr/bin/env bash
# Hostile archives, through the fault proxy: a zip medium (the introductory task's cards), the
# module and tasks archives and an action-learning module's missions archive (opened from its
# panel) are replaced by archives with "..", absolute and backslash paths,
# symbolic links to outside, lying sizes, a 1 GiB bomb, 25,000 entries, odd names, or nothing at
# all. After each first start: nothing may be written outside the data folder, no link may be made
# in it, nothing of a bomb, an empty archive or one whose entry lies about its size may be left in
# it (LEFT: a temporary, a set-aside folder, a file of the bomb, more than 64 MiB beyond a clean
# start's folder, or an empty folder a clean start does not leave), and the app may neither crash
# nor hang. A lying archive's first entry is sound: an extraction that fails on the second must not
# leave the first behind. ARCHIVES="empty bomb" tries only those archives, TARGETS="/P" only those
# addresses, WAIT=S waits S seconds (default 20) for a start's data.
# Usage: scripts/trials/hostile-archives.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
start_devserver
mkdir -p "$work/archives" "$work/outside"
python3 - "$work" <<'PY'
import struct, sys, zipfile
work = sys.argv[1]
out = f"{work}/archives"
def make(name, entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(f"{out}/{name}.zip", "w", method) as z:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, entry.comment or b"x")
            else:
                z.writestr(entry[0], entry[1])
make("dotdot", [("../evil-dotdot.txt", "x"), ("../../evil-dotdot2.txt", "x"), ("ok.txt", "x")])
make("absolute", [(f"{work}/outside/evil-absolute.txt", "x"), ("/tmp/evil-absolute-tmp.txt", "x")])
make("backslash", [("a\\..\\..\\evil-backslash.txt", "x"), ("..\\evil-backslash2.txt", "x")])
link = zipfile.ZipInfo("link")
link.external_attr = (0o120777 << 16)
link.create_system = 3
link.comment = f"{work}/outside".encode()
with zipfile.ZipFile(f"{out}/symlink.zip", "w") as z:
    z.writestr(link, f"{work}/outside")
    z.writestr("link/evil-through-link.txt", "x")
make("names", [(".", "x"), ("..", "x"), ("a/./../../evil-names.txt", "x"), ("n" * 5000, "x"), ("ok/", "")])
with zipfile.ZipFile(f"{out}/empty.zip", "w") as z:
    pass
with zipfile.ZipFile(f"{out}/many.zip", "w", zipfile.ZIP_STORED) as z:
    for i in range(25000):
        z.writestr(f"e{i}", "")
with zipfile.ZipFile(f"{out}/bomb.zip", "w", zipfile.ZIP_DEFLATED, allowZip64=True) as z:
    with z.open("zeros.bin", "w", force_zip64=True) as f:
        chunk = bytes(1 << 20)
        for _ in range(1024):
            f.write(chunk)
# Lying sizes: the central directory claims another uncompressed size than the data holds.
for name, size in (("lying-small", 10), ("lying-big", 0xFFFFFF00)):
    make(name, [("sound-first.txt", "x"), ("payload.bin", "y" * 100000)])
    data = bytearray(open(f"{out}/{name}.zip", "rb").read())
    at = data.rfind(b"PK\x01\x02")
    struct.pack_into("<I", data, at + 24, size)
    at = data.rfind(b"PK\x03\x04")
    struct.pack_into("<I", data, at + 22, size)
    open(f"{out}/{name}.zip", "wb").write(bytes(data))
# The same sealed with the archive password, as the module, tasks and missions archives are: their
# plain entries are refused outright, so only a sealed one reaches the size check part way.
import os, subprocess
os.makedirs(f"{work}/sealed", exist_ok=True)
open(f"{work}/sealed/sound-first.txt", "w").write("x")
open(f"{work}/sealed/payload.bin", "w").write("y" * 100000)
subprocess.run(["zip", "-q", "-P", "voxla-dev-archives", f"{out}/lying-sealed.zip", "sound-first.txt", "payload.bin"],
               cwd=f"{work}/sealed", check=True)
data = bytearray(open(f"{out}/lying-sealed.zip", "rb").read())
struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 10)
struct.pack_into("<I", data, data.rfind(b"PK\x03\x04") + 22, 10)
open(f"{out}/lying-sealed.zip", "wb").write(bytes(data))
PY

# What a clean first start leaves: its size and its empty folders.
start_proxy '[]'
write_config "$work/config.json" "$proxy_port"
run_app 'wait-until all 60\nquit\n' "$work/config.json" "$work/clean"
stop_pid "$proxy_pid"
clean_bytes=$(du -sb "$work/clean" | cut -f1)
empty_dirs() { (cd "$1" && find . -type d -empty | sort); }
empty_dirs "$work/clean" >"$work/clean.empty"
# left_behind DATA: what of a refused archive stays in the data folder.
left_behind() {
  local n
  n=$( { find "$1" -name '*.tmp.*' -o -name '*.part.*' -o -name '*.old.*' -o -name 'zeros.bin' -o -name 'sound-first.txt';
         comm -13 "$work/clean.empty" <(empty_dirs "$1"); } | grep -c . || true)
  [ "$(du -sb "$1" | cut -f1)" -le $(( clean_bytes + (64 << 20) )) ] || n=$(( n + 1 ))
  echo "$n"
}

targets="${TARGETS:-/sp/task0cards/h10/cards.zip /content/en-US/S1-combined.zip /content/en-US/tasks.zip /content/en-US/AL1-tasks.zip}"
runs=0 escaped=0 links=0 left=0 crashes=0 hangs=0
for target in $targets; do
  line="  $target:"
  for archive in ${ARCHIVES:-dotdot absolute backslash symlink names empty many bomb lying-small lying-big lying-sealed}; do
    runs=$(( runs + 1 ))
    start_proxy "[{\"method\":\"GET\",\"path\":\"$target\",\"status\":200,\"contentType\":\"application/zip\",\"bodyFile\":\"$work/archives/$archive.zip\"}]"
    write_config "$work/config.json" "$proxy_port"
    rm -rf "$work/data" "$work/data.prefs.json"
    script="wait-until all ${WAIT:-20}\nscreen\nquit\n"
    # The missions archive comes when the module is opened on its panel.
    case "$target" in *-tasks.zip) script="wait-until all ${WAIT:-20}"'\nopen ActionLearning\ntap "Coaching on the job"\nwait 5\nscreen\nquit\n' ;; esac
    run_app "$script" "$work/config.json" "$work/data"
    stop_pid "$proxy_pid"
    mark=ok
    outside=$( (find "$work" -path "$work/data" -prune -o -name 'evil*' -print; find "$work/outside" -mindepth 1; ls /tmp/evil* 2>/dev/null) | grep -c . || true)
    linked=$(find "$work/data" -type l | grep -c . || true)
    if [ "$outside" -gt 0 ]; then escaped=$(( escaped + outside )); mark="ESCAPED($outside)"; fi
    if [ "$linked" -gt 0 ]; then links=$(( links + linked )); mark="$mark,LINK($linked)"; fi
    case "$archive" in empty|bomb|lying-*)
      stays=$(left_behind "$work/data")
      if [ "$stays" -gt 0 ]; then left=$(( left + stays )); mark="$mark,LEFT($stays)"; fi ;;
    esac
    if [ "$app_rc" -eq 124 ]; then hangs=$(( hangs + 1 )); mark="$mark,HANG"; fi
    if [ "$app_rc" -ge 128 ] && [ "$app_rc" -ne 124 ]; then crashes=$(( crashes + 1 )); mark="$mark,CRASH($app_rc)"; fi
    line="$line $archive=$mark"
    rm -rf "$work/outside"/* /tmp/evil-absolute-tmp.txt 2>/dev/null || true
  done
  echo "$line"
done
echo "hostile-archives: $runs archives: $escaped files written outside, $links links made, $left things of refused archives left, $crashes crashes, $hangs hangs"
[ "$escaped" -eq 0 ] && [ "$links" -eq 0 ] && [ "$left" -eq 0 ] && [ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ]
