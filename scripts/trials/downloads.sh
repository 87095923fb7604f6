#!/usr/bin/env bash
# The module archive's download under faults, through the fault proxy. Each case is a first start
# whose archive download meets the fault, then a start with the proxy passing everything but the
# second half of the fault where it has one (the resume meets an ignored Range, a changed ETag, or
# another version of the archive under the same ETag):
# that start must reach "all data loaded" (after tapping Retry where the resumed file cannot be
# told apart from the server's until its check), and the module's files must be the server's (the
# same as a clean first start leaves, byte for byte: never a mix of two versions). No start may
# crash or hang. The devserver pads its archives (PAD bytes, default 4 MiB) so that a cut leaves
# whole fragments behind and the next start really resumes.
# SHORT=1 cuts the download only at its first byte, its middle and its last byte.
# Usage: scripts/trials/downloads.sh [BUILD_DIR] [--with-stall]   (the stall case waits 75 s)
source "$(dirname "$0")/common.sh"
archive=/content/en-US/S1-combined.zip
start_devserver --pad-archives "${PAD:-4194304}"

clean=$(clean_module_sum)

bad=0 cases=0 resumes=0
fault_case() { # NAME RULES [RULES_OF_THE_NEXT_START [SCRIPT_OF_THE_NEXT_START]]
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
  run_app "${4:-wait-until all 90\nquit\n}" "$work/config.json" "$work/data"
  local second=$app_rc sum verdict="" again resumed
  resumed=$(grep "\"path\": \"$archive\"" "$work/proxy.log" | grep -c '"range": "bytes=[1-9]' || true)
  again=$(count "$work/proxy.log" GET "$archive")
  sum=$(module_sum "$work/data" 2>/dev/null || echo none)
  stop_pid "$proxy_pid"
  if [ "$first" -ge 124 ]; then verdict="the faulted start crashed or hung ($first); "; fi
  if [ "$second" -ne 0 ]; then verdict="${verdict}the next start did not load ($second); "; fi
  if [ "$sum" != "$clean" ]; then verdict="${verdict}the module differs from the server's; "; fi
  resumes=$(( resumes + (resumed > 0 ? 1 : 0) ))
  printf '  %-40s faulted start %s after %d archive requests; next start (%d more, %d resumed): %s\n' "$1" \
    "$([ "$first" -eq 0 ] && echo loaded || echo "stopped ($first)")" "$asked" "$again" "$resumed" "${verdict:-ok}"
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
every="0 1 100 $(( size / 4 )) $half $(( size - 100 )) $(( size - 1 ))"
# The short form: the first byte, the middle and the last byte.
[ -z "${SHORT:-}" ] || every="0 $half $(( size - 1 ))"
for offset in ${OFFSETS:-$every}; do
  fault_case "cut after $offset bytes" "[$(rule "\"cutAfter\":$offset,\"times\":1")]"
done
[ -n "${OFFSETS:-}" ] && exit 0
fault_case "connection reset" "[$(rule '"reset":true,"times":1')]"
fault_case "cut, then Range ignored" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"ignoreRange":true,"times":1')]"
fault_case "cut, then ETag changed" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"etag":"\"another-version\"","times":1')]"
# The stitched file fails its check at the extraction: the popup's Retry downloads it whole.
fault_case "cut, then another version under one ETag" "[$(rule "\"cutAfter\":$half,\"times\":1")]" "[$(rule '"otherVersion":true,"times":1')]" \
  'wait-until text "Retry" 90\ntap "Retry"\nwait-until all 90\nquit\n'
fault_case "a flipped byte" "[$(rule "\"flipByte\":$half,\"times\":1")]"
fault_case "short body, then ETag changed" "[$(rule "\"cutAfter\":$(( size - 10 )),\"times\":1")]" "[$(rule '"etag":"\"another-version\"","times":1')]"
if [ "${2:-}" = --with-stall ]; then
  fault_case "a 75 s stall" "[$(rule '"stallSeconds":75,"times":1')]"
fi
echo "downloads: $cases cases ($resumes next starts resumed a part), $bad failed"
[ "$bad" -eq 0 ]
