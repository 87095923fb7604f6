#!/bin/sh
# Runs the module-archive download and extraction (about 50 MiB) with our downloader and
# extractor and with curl and unzip on the same archive from the same devserver, and prints
# the two times side by side. Usage: bench/compare_download.sh [build folder]
set -e
build=${1:-build/release}
bin="$build/bench/bench_DownloadExtractBench"
if [ ! -x "$bin" ]; then
  echo "Build the benchmarks first: cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
"$bin" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ { gsub(/"/, "", $1); sub(/\/real_time_median/, "", $1); t[$1] = $3 }
           END { printf "%-28s %10s\n", "download + extract", "median ms";
                 printf "%-28s %10.1f\n", "ours (downloader, libzip)", t["BM_OurDownloadAndExtract"];
                 printf "%-28s %10.1f\n", "curl + unzip -P", t["BM_CurlAndUnzip"] }'
