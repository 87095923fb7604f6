# Shared by the trials (sourced): the build to try, a scratch folder removed on exit, a devserver
# (optionally behind the fault proxy) and a configuration naming it.
# Each trial takes the build folder as its first argument (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
app="$build/app/voxla"
server="$build/devserver/voxla-devserver"
proxy="$PWD/scripts/trials/fault-proxy.py"
[ -x "$app" ] && [ -x "$server" ] || { echo "$(basename "$0"): build $build first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  chattr -R -i "$work" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  if [ -n "${KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A port nothing listens on, below the ephemeral range, so that no outgoing connection takes it
# between two starts of the proxy on it.
free_port() {
  local port
  while :; do
    port=$(( 20000 + RANDOM % 12000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

wait_listening() {
  for _ in $(seq 2400); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "$(basename "$0"): nothing listens on $1 after 2 minutes" >&2
  exit 2
}

# write_config FILE PORT [CLIENT_SECRET]: the app's configuration for a backend on PORT.
write_config() {
  local base="http://127.0.0.1:$2/"
  cat >"$1" <<EOF
{
  "endpoint": {
    "_auth0Domain": "$base",
    "_loginUri": "${base}authorize?response_type=code&client_id=voxla-dev-client&redirect_uri=voxla://auth/callback&audience=$base&scope=openid profile email offline_access",
    "_redirectUri": "voxla://auth/callback",
    "EN_APIDomain": "$base",
    "ZH_APIDomain": "$base"
  },
  "settings": { "clientId": "voxla-dev-client", "clientSecret": "${3:-voxla-dev-secret}", "archivePassword": "voxla-dev-archives" }
}
EOF
}

# start_devserver [OPTION...]: a fresh devserver with these options; sets server_port and
# server_pid; its requests go to $work/requests.log (one JSON line each).
start_devserver() {
  # A port taken between the probe and the bind makes the devserver exit at once: try another.
  for _attempt in 1 2 3 4 5; do
    server_port=$(free_port)
    "$server" --port "$server_port" --request-log "$work/requests.log" "$@" >"$work/server.log" 2>&1 &
    server_pid=$!
    pids+=("$server_pid")
    sleep 0.2
    kill -0 "$server_pid" 2>/dev/null && break
  done
  wait_listening "$server_port"
}

stop_pid() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# start_proxy RULES_JSON [PORT]: the fault proxy in front of the devserver; sets proxy_port and
# proxy_pid; its requests go to $work/proxy.log.
start_proxy() {
  printf '%s' "$1" >"$work/rules.json"
  proxy_port=${2:-$(free_port)}
  : >"$work/proxy.log"
  python3 "$proxy" "$proxy_port" "$server_port" "$work/rules.json" "$work/proxy.log" 2>"$work/proxy.err" &
  proxy_pid=$!
  pids+=("$proxy_pid")
  wait_listening "$proxy_port"
}

# count FILE METHOD PATH: requests of that method and path in a request or proxy log.
count() {
  [ -f "$1" ] || { echo 0; return; }
  grep -c "\"method\":\"$2\",\"path\":\"$3\"\|\"method\": \"$2\", \"path\": \"$3\"" "$1" || true
}

# run_app SCRIPT_TEXT CONFIG DATA [EXTRA...]: runs the app on a console script; exit status kept
# in app_rc, output in $work/app.log.
run_app() {
  printf '%b' "$1" >"$work/script.txt"
  app_rc=0
  timeout 300 "$app" --config "$2" --data-dir "$3" --script "$work/script.txt" >"$work/app.log" 2>&1 || app_rc=$?
}

# module_sum DATA: one digest of the module's extracted files (caches and temporaries left out).
module_sum() {
  (cd "$1/combinedModules" && find . -type f ! -name '*.zarvo' ! -name '*.tmp.*' ! -name '*.part.*' -print0 |
    sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
}

# clean_module_sum: the module_sum of a clean first start through a passing proxy (stopped after).
clean_module_sum() {
  start_proxy '[]'
  write_config "$work/config.json" "$proxy_port"
  run_app 'wait-until all 120\nquit\n' "$work/config.json" "$work/clean"
  stop_pid "$proxy_pid"
  [ "$app_rc" -eq 0 ] || { echo "$(basename "$0"): the clean start failed" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }
  module_sum "$work/clean"
}

# peak_rate LOG [FROM_SECONDS]: the most requests of a proxy log within any one second, counting
# only those made FROM_SECONDS or more after its first GET of the profile (default 0).
peak_rate() {
  python3 - "$1" "${2:-0}" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
first = next((r["t"] for r in rows if r["path"] == "/v3/Users/UserInfo"), None)
times = sorted(r["t"] for r in rows if first is not None and r["t"] >= first + float(sys.argv[2]))
peak, lo = 0, 0
for hi, t in enumerate(times):
    while t - times[lo] >= 1.0:
        lo += 1
    peak = max(peak, hi - lo + 1)
print(peak)
PY
}

# last_screen LOG: what the last "screen" of a run showed: "retry" when a retry button can be
# touched, "loading" when "Loading..." shows without one (a start standing still), "other" else.
last_screen() {
  python3 - "$1" <<'PY'
import re, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
starts = [i for i, line in enumerate(lines) if line.startswith("scene ")]
shown = lines[starts[-1]:] if starts else []
if any(re.search(r'\[\d+\] button "Retry"', line) for line in shown):
    print("retry")
elif any('"Loading..."' in line for line in shown):
    print("loading")
else:
    print("other")
PY
}
