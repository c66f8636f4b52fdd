#!/usr/bin/env bash
# The benchmarks: the program (varngl_driver: its own WinMain and libraries)
# against the bare SDL2 + GL reference (bare_cube), alternating runs on one
# private Xvfb screen, then LoadTextureSet on one core. Prints a Markdown
# table of medians and ratios (program / reference; for fps, reference /
# program, so that above 1 always means the program is slower).
#   bench/run.sh [--build DIR] [--rounds N] [--frames N] [--toggles N] [--starts N] [--long N]
#                [--lp-threads N] [--peer DIR]
# --peer DIR takes another build's program (DIR/varngl_driver, a bench build
# of another commit) as the reference instead of bare_cube: what a change
# costs the program itself.
# llvmpipe's thread pool (LP_NUM_THREADS) is the same for both programs;
# 0, drawing in the calling thread, gives the steadiest figures on a shared
# machine. "default" leaves Mesa's own choice.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/bench
rounds=7      # frame-cost runs of each program
frames=3000   # frames measured per run, after 200 warm-up frames
toggles=20    # close/reopen cycles per toggle run (3 runs each)
starts=11     # start-up runs of each program
long=100000   # frames of the one long run of each, for memory that grows with time
lp_threads=0
peer=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --toggles) toggles=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --long) long=$2; shift 2 ;;
    --lp-threads) lp_threads=$2; shift 2 ;;
    --peer) peer=$(cd "$2" && pwd) || exit 2; shift 2 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ "${VARNGL_BENCH_INSIDE:-}" != 1 ]; then
  # A new build folder is made Release without tests; an existing one is
  # built as it is configured (its build type is printed with the figures).
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNGL_TESTS=OFF -DVARNGL_BENCH=ON >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)" --target varngl_driver bare_cube texture_bench textures >/dev/null
  export VARNGL_BENCH_INSIDE=1
  exec "$here/tests/xvfb_run.sh" --screen 640x480x16 -- bash "$0" --build "$build" --rounds "$rounds" \
    --frames "$frames" --toggles "$toggles" --starts "$starts" --long "$long" --lp-threads "$lp_threads" \
    ${peer:+--peer "$peer"}
fi

if [ "$lp_threads" = default ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=$lp_threads; fi

cd "$build"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Both programs get the same CPUs; llvmpipe sizes its thread pool by them.
ncpu=$(nproc)
cpus=0-$(( (ncpu < 4 ? ncpu : 4) - 1 ))
texture_cpu=$(( ncpu - 1 ))

# run NAME DIR PROGRAM ARGS...: appends the program's key/value lines to
# $out/NAME; it runs in DIR, beside its Data/.
run() {
  local name=$1 dir=$2 program=$3
  shift 3
  (cd "$dir" && VARNGL_BENCH_T0_NS=$(date +%s%N) taskset -c "$cpus" "./$program" "$@") >>"$out/$name" \
    || { echo "run.sh: $dir/$program $* failed" >&2; exit 1; }
}
if [ -n "$peer" ]; then
  reference=("$peer" varngl_driver) reference_name="peer ($(basename "$(dirname "$peer")")/$(basename "$peer"))"
else
  reference=("$build" bare_cube) reference_name=bare
fi

# alternate KIND COUNT ARGS...: COUNT runs of each program, the order
# swapped every round so that neither always runs on a warmer machine.
alternate() {
  local kind=$1 count=$2
  shift 2
  for ((i = 0; i < count; ++i)); do
    if ((i % 2 == 0)); then
      run "$kind.bare" "${reference[@]}" "$@"; run "$kind.varngl" "$build" varngl_driver "$@"
    else
      run "$kind.varngl" "$build" varngl_driver "$@"; run "$kind.bare" "${reference[@]}" "$@"
    fi
  done
}

alternate frames "$rounds" --warmup 200 --frames "$frames"
alternate start "$starts" --warmup 1 --frames 0
alternate toggle 3 --warmup 10 --frames 0 --toggles "$toggles"
alternate long 1 --warmup 10 --frames "$long"

# median FILE KEY, and spread FILE KEY: "min-max" of the runs.
values() { awk -v key="$2" '$1 == key { print $2 }' "$1" | sort -g; }
median() {
  values "$1" "$2" |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() { values "$1" "$2" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
# rounds KIND KEY [inverse]: the ratio of each round's pair of runs, as
# "median (min-max)": steadier than the ratio of the medians where the
# machine's speed drifts from round to round.
rounds() {
  paste <(awk -v key="$2" '$1 == key { print $2 }' "$out/$1.varngl") \
    <(awk -v key="$2" '$1 == key { print $2 }' "$out/$1.bare") |
    awk -v inv="${3:-}" '{ print inv ? $2 / $1 : $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}

# row LABEL KIND KEY TARGET [inverse]
row() {
  local b v
  b=$(median "$out/$2.bare" "$3")
  v=$(median "$out/$2.varngl" "$3")
  awk -v label="$1" -v b="$b" -v v="$v" -v target="$4" -v inv="${5:-}" -v rr="$(rounds "$2" "$3" "${5:-}")" \
    -v vs="$(spread "$out/$2.varngl" "$3")" -v bs="$(spread "$out/$2.bare" "$3")" 'BEGIN {
    r = inv ? b / v : v / b
    printf "| %s | %s (%s) | %s (%s) | %.3f | %s | %s |\n", label, v, vs, b, bs, r, rr, target }'
}

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' CMakeCache.txt)
echo "${build_type:-no build type} build, Xvfb 640x480x16, programs on CPUs $cpus," \
  "LP_NUM_THREADS=${LP_NUM_THREADS:-default}, $(date -u +%Y-%m-%d)"
echo
echo "| figure: median (min-max of the runs) | varngl | $reference_name | ratio of the medians | ratio by round | target |"
echo "|---|---|---|---|---|---|"
row "frames per second ($rounds runs x $frames frames)" frames fps "<= 1.03" inverse
row "CPU ms per frame (all threads)" frames cpu_ms_per_frame "<= 1.03"
row "start-up to first swap, ms ($starts runs)" start startup_ms "<= 1.2"
row "toggle cycle, ms (3 runs x $toggles)" toggle toggle_ms_median "<= 1.2"
row "peak resident memory, kB (frame runs)" frames peak_rss_kb "<= 1.1"
row "peak resident memory, kB (one run of $long frames)" long peak_rss_kb "<= 1.1"
echo
echo "LoadTextureSet, one core (CPU $texture_cpu), target <= 3 ms:"
taskset -c "$texture_cpu" ./texture_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep -E '^BM_.*_median' || true
