#!/usr/bin/env bash
# The bitmap reader's benchmarks, in one run: ReadBitmapFile against
# stb_image and SDL2 in a loop and as the first call of a fresh process, with
# the processor's vector paths and with the portable ones only
# (VARNGL_SIMD=portable), then bmpcheck against the smallest stb_image program
# as whole processes. Prints Markdown tables: min / median, and each peer's
# time over ours.
#   bench/reader/run.sh [--build DIR] [--cpu N] [--reps N] [--rounds N] [--sizes LIST]
# The build folder is made Release, without tests, on first use: the shipped
# system layer, without the test seam.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$here/build/bench
cpu=$(( $(nproc) - 1 ))
reps=5      # Google Benchmark repetitions per reader and file, interleaved
rounds=7    # fresh processes per reader and file
sizes=64,256,2048,8192
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNGL_TESTS=OFF -DVARNGL_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target reader_bench bmpcheck stb_check >/dev/null
bench=$build/bench/reader/reader_bench
bmpcheck=$build/tools/bmpcheck/bmpcheck
stb_check=$build/bench/reader/stb_check

# The pictures are made and checked once, for every run below.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
if grep -qw avx512vbmi /proc/cpuinfo; then vector="AVX-512 VBMI"; else vector="no AVX-512"; fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
echo "${build_type:-no build type} build; $model ($vector); pinned to CPU $cpu; $(date -u +%Y-%m-%d)"
echo "bmpcheck loads: $(ldd "$bmpcheck" | awk '{ print $1 }' | tr '\n' ' ')"

# steady [VARNGL_SIMD]: the loop, only our table.
steady() {
  VARNGL_SIMD=${1:-} taskset -c "$cpu" "$bench" --keep "$files" --sizes "$sizes" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
    --benchmark_report_aggregates_only=true 2>/dev/null | sed -n '/^Steady state/,$p'
}
first() {
  VARNGL_SIMD=${1:-} taskset -c "$cpu" "$bench" --keep "$files" --sizes "$sizes" --first-call "$rounds" 2>/dev/null |
    sed -n '/^First call/,$p'
}

echo
steady
echo
steady portable
echo
first
echo
first portable
echo
taskset -c "$cpu" "$bench" --keep "$files" --sizes "${sizes/,8192/}" --whole-process "$rounds" "$bmpcheck" "$stb_check" |
  sed -n '/^Whole process/,$p'
echo
echo "Peak memory of a whole process reading an 8192 x 8192 24-bit file (output 192 MiB):"
taskset -c "$cpu" "$bench" --keep "$files" --sizes 8192 --kinds 24bit --whole-process 3 "$bmpcheck" "$stb_check" |
  tail -1
