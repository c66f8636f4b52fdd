#!/usr/bin/env bash
# Fuzzes the bitmap reader for a bounded time; exits non-zero on any finding.
#   run.sh BUILD_DIR [SECONDS]     (BUILD_DIR configured with --preset fuzz)
set -eu
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
dir=$build/tests/fuzz
seeds=$dir/seeds
corpus=$dir/corpus
mkdir -p "$seeds" "$corpus" "$dir/findings"
"$dir/fuzz_seeds" "$seeds"
# Leaks are findings too; 10 s for one input is a hang.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  "$dir/fuzz_reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$dir/findings/" "$corpus" "$seeds"
