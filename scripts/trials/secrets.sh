#!/usr/bin/env bash
# No secret outside the token file: a first start (sign-in through the page) and a second one (a
# silent renewal) against the devserver, with the app's whole log printed; then every token the
# token file held, the client secret and the archive password are looked for in the app's output,
# every file of the data folder but the token file, the preference file and the devserver's
# request log. The token file must be mode 0600.
# Usage: scripts/trials/secrets.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
start_devserver
write_config "$work/config.json" "$server_port"
secrets=("voxla-dev-secret" "voxla-dev-archives")
: >"$work/output.log"
for run in first second; do
  run_app 'wait-until all 90\nlog 100000\nquit\n' "$work/config.json" "$work/data"
  [ "$app_rc" -eq 0 ] || { echo "secrets: the $run start failed"; tail -n 20 "$work/app.log"; exit 1; }
  cat "$work/app.log" >>"$work/output.log"
  for key in AccessToken RefreshToken; do
    secrets+=("$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$work/data/login.txt" "$key")")
  done
done
mode=$(stat -c %a "$work/data/login.txt")
found=0
for secret in "${secrets[@]}"; do
  [ -n "$secret" ] || continue
  for place in "$work/output.log" "$work/data.prefs.json" "$work/requests.log"; do
    if grep -qF -- "$secret" "$place" 2>/dev/null; then
      found=$(( found + 1 )); echo "a secret in $(basename "$place")"
    fi
  done
  if grep -rlF --exclude=login.txt -- "$secret" "$work/data" >/dev/null 2>&1; then
    found=$(( found + 1 )); echo "a secret in the data folder: $(grep -rlF --exclude=login.txt -- "$secret" "$work/data" | head -n 1)"
  fi
done
echo "secrets: ${#secrets[@]} secrets looked for in $(wc -l <"$work/output.log") output lines, $(find "$work/data" -type f | wc -l) data files, the preference file and $(wc -l <"$work/requests.log") logged requests: $found found; token file mode $mode"
[ "$found" -eq 0 ] && [ "$mode" = 600 ]
