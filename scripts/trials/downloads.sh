#!/usr/bin/env bash
# The module archive's download under faults, through the fault proxy. Each case is a first start
# whose archive download meets the fault, then a start with the proxy passing everything but the
# second half of the fault where it has one (the resume meets an ignored Range, a changed ETag, or
# another version of the archive under the same ETag):
# that start must reach "all data loaded", and the module's files must be the server's (the same
# as a clean first start leaves, byte for byte: never a mix of two versions). No start may crash
# or hang. The sample archive is small (one fragment), so the cuts fall inside its first fragment.
# Usage: scripts/trials/downloads.sh [BUILD_DIR] [--with-stall]   (the stall case waits 75 s)
source "$(dirname "$0")/common.sh"
archive=/content/en-US/S1-combined.zip
start_devserver

module_sum() { (cd "$1/combinedModules" && find . -type f ! -name '*.zarvo' ! -name '*.tmp.*' ! -name '*.part.*' -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16); }

start_proxy '[]'
write_config "$work/config.json" "$proxy_port"
run_app 'wait-until all 90\nquit\n' "$work/config.json" "$work/clean"
[ "$app_rc" -eq 0 ] || { echo "downloads: the clean start failed"; tail -n 20 "$work/app.log"; exit 1; }
clean=$(module_sum "$work/clean")
stop_pid "$proxy_pid"

bad=0 cases=0
fault_case() { # NAME RULES [RULES_OF_THE_NEXT_START]
  cases=$(( cases + 1 ))
  start_proxy "$2"
  write_config "$work/config.json" "$proxy_port"
  rm -rf "$work/data" "$work/data.prefs.json"
  run_app 'wait-until all 20\nquit\n' "$work/config.json" "$work/data"
  local first=$app_rc asked
  asked=$(count "$work/proxy.log" GET "$archive")
  stop_pid "$proxy_pid"
  # The same address: the cached module records name it.
  start_proxy "${3:-[]}" "$proxy_port"
  run_app 'wait-until all 90\nlog 30\nquit\n' "$work/config.json" "$work/data"
  local second=$app_rc sum verdict="" again
  again=$(count "$work/proxy.log" GET "$archive")
  sum=$(module_sum "$work/data" 2>/dev/null || echo none)
  stop_pid "$proxy_pid"
  if [ "$first" -ge 124 ]; then verdict="the faulted start crashed or hung ($first); "; fi
  if [ "$second" -ne 0 ]; then verdict="${verdict}the next start did not load ($second); "; fi
  if [ "$sum" != "$clean" ]; then verdict="${verdict}the module differs from the server's; "; fi
  printf '  %-40s faulted start %s after %d archive requests; next start (%d more): %s\n' "$1" \
    "$([ "$first" -eq 0 ] && echo loaded || echo "stopped ($first)")" "$asked" "$again" "${verdict:-ok}"
  if [ -n "$verdict" ]; then
    bad=$(( bad + 1 ))
    tail -n 8 "$work/app.log" | sed 's/^/      /'
  fi
}

size=$(python3 -c "import sys, urllib.request; print(len(urllib.request.urlopen(sys.argv[1]).read()))" \
  "http://127.0.0.1:$server_port$archive")
half=$(( size / 2 ))
rule() { printf '{"method":"GET","path":"%s",%s}' "$archive" "$1"; }
echo "module archive downloads ($size bytes):"
for offset in ${OFFSETS:-0 1 100 $(( size / 4 )) $half $(( size - 100 )) $(( size - 1 ))}; do
  fault_case "cut after $offset bytes" "[$(rule "\"cutAfter\":$offset,\"times\":1")]"
done
[ -n "${OFFSETS:-}" ] && exit 0
fault_case "connection reset" "[$(rule '"reset":true,"times":1')]"
fault_case "cut, then Range ignored" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"ignoreRange":true,"times":1')]"
fault_case "cut, then ETag changed" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"etag":"\"another-version\"","times":1')]"
fault_case "cut, then another version under one ETag" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"otherVersion":true,"times":1')]"
fault_case "a flipped byte" "[$(rule "\"flipByte\":$half,\"times\":1")]"
fault_case "short body, then ETag changed" "[$(rule "\"cutAfter\":$(( size - 10 )),\"times\":1")]" "[$(rule '"etag":"\"another-version\"","times":1')]"
if [ "${2:-}" = --with-stall ]; then
  fault_case "a 75 s stall" "[$(rule '"stallSeconds":75,"times":1')]"
fi
echo "downloads: $cases cases, $bad failed"
[ "$bad" -eq 0 ]
