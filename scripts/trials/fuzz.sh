#!/usr/bin/env bash
# Every fuzz target of the fuzz preset (ASan and UBSan) for SECONDS each, from its seeds where it has
# them; prints the runs and whether anything was found.
# Usage: scripts/trials/fuzz.sh [SECONDS]   (default 60; builds build/fuzz first)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-5}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=0
for target in JsonReaderFuzz JsonTypeReaderFuzz FrameDecoderFuzz CacheReaderFuzz ConversationProjectFuzz FaceAnimationFileFuzz; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  case $target in
    CacheReaderFuzz) cp fuzz/corpus/CacheReader/* "$corpus"/ 2>/dev/null || true ;;
    ConversationProjectFuzz)
      cp fuzz/corpus/ConversationProject/* "$corpus"/ 2>/dev/null || true
      find devserver/content/roleplay -name '*.xml' ! -name '*-faces.xml' -exec cp {} "$corpus"/ \; ;;
    FaceAnimationFileFuzz)
      cp fuzz/corpus/FaceAnimationFile/* devserver/content/roleplay/*-faces.xml "$corpus"/ 2>/dev/null || true ;;
  esac
  rc=0
  (cd "$work" && "$OLDPWD/build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus") \
    >"$work/$target.log" 2>&1 || rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo "?")
  if [ "$rc" -ne 0 ]; then
    found=$(( found + 1 ))
    printf '%-24s FOUND something after %s runs:\n' "$target" "$runs"
    grep -E 'ERROR|SUMMARY' "$work/$target.log" | head -n 3 | sed 's/^/    /'
  else
    printf '%-24s %s s, %s runs, nothing found\n' "$target" "$seconds" "$runs"
  fi
done
echo "fuzz: $found targets found something"
[ "$found" -eq 0 ]
