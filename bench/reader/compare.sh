#!/usr/bin/env bash
# The reader of two builds side by side in one run: each round runs both
# builds' reader_bench in a loop (steady state), the order swapped every
# round, pinned to one core; the peers (stb_image, SDL2, the one-pass loops)
# are timed in both and pooled. Prints a Markdown table: the median of every
# repetition of every round, and in brackets the lowest and highest.
#   bench/reader/compare.sh BEFORE_BUILD AFTER_BUILD [--cpu N] [--rounds N] [--reps N]
#                           [--sizes LIST] [--kinds LIST] [--simd portable]
# Each build folder must hold a built bench/reader/reader_bench (run.sh makes
# one in build/bench).
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
before=$1/bench/reader/reader_bench
after=$2/bench/reader/reader_bench
shift 2
cpu=$(( $(nproc) - 1 ))
rounds=3
reps=5
sizes=64,256,2048
kinds=""
simd=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cpu) cpu=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --simd) simd=$2; shift 2 ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for b in "$before" "$after"; do [ -x "$b" ] || { echo "compare.sh: no $b" >&2; exit 2; }; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
run() {  # run BUILD_LABEL BINARY ROUND
  VARNGL_SIMD=$simd taskset -c "$cpu" "$2" --keep "$work/files" --sizes "$sizes" ${kinds:+--kinds "$kinds"} \
    --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
    --benchmark_out="$work/$1.$3.json" --benchmark_out_format=json >/dev/null 2>&1
}
paths=${simd:-"the processor's vector paths"}
echo "steady state, $paths; CPU $cpu; $rounds rounds x $reps repetitions; $(date -u +%Y-%m-%d)"
for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then run before "$before" "$round"; run after "$after" "$round"
  else run after "$after" "$round"; run before "$before" "$round"; fi
done

python3 - "$work" <<'EOF'
import glob, json, os, statistics, sys
work = sys.argv[1]
times = {}  # (build, reader, cell) -> [seconds]
for path in glob.glob(os.path.join(work, "*.json")):
    build = os.path.basename(path).split(".")[0]
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        reader, cell = b["run_name"].split("/", 1)
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        times.setdefault((build, reader, cell), []).append(b["real_time"] * unit)

def fmt(s):
    return f"{s*1e6:.1f} µs" if s < 1e-3 else f"{s*1e3:.2f} ms"

def cell_text(v):
    return f"{fmt(statistics.median(v))} [{fmt(min(v))} – {fmt(max(v))}]" if v else "—"

def peer(reader, cell):  # pooled over both builds' runs
    return times.get(("before", reader, cell), []) + times.get(("after", reader, cell), [])

cells = []
for (build, reader, cell) in times:
    if reader == "ReadBitmapFile" and cell not in cells:
        cells.append(cell)
kinds = ["1bit", "4bit", "8bit", "16bit", "24bit", "32bit", "bitfields16", "bitfields32", "rle4", "rle8", "topdown24"]
cells.sort(key=lambda c: (int(c.split("/")[1]), kinds.index(c.split("/")[0]) if c.split("/")[0] in kinds else 99))
print("\n| file | before | after | after / before | stb / after | SDL2 / after | after / loop | after / packed loop |")
print("|---|---|---|---|---|---|---|---|")
for cell in cells:
    b = times.get(("before", "ReadBitmapFile", cell), [])
    a = times.get(("after", "ReadBitmapFile", cell), [])
    if not a or not b:
        print(f"| {cell} | {cell_text(b)} | {cell_text(a)} | — | — | — | — | — |")
        continue
    ma = statistics.median(a)
    ratios = []
    for reader in ("stbi_load", "SDL_LoadBMP"):
        v = peer(reader, cell)
        ratios.append(f"{statistics.median(v) / ma:.2f}" if v else "—")
    for reader in ("OnePassLoop", "OnePassPacked"):
        v = peer(reader, cell)
        ratios.append(f"{ma / statistics.median(v):.2f}" if v else "—")
    print(f"| {cell} | {cell_text(b)} | {cell_text(a)} | {ma / statistics.median(b):.2f} | " + " | ".join(ratios) + " |")
print("\nPeers, pooled over both builds' runs: median [lowest – highest]\n")
print("| file | stbi_load | SDL_LoadBMP | one-pass loop | packed loop |\n|---|---|---|---|---|")
for cell in cells:
    print(f"| {cell} | " + " | ".join(cell_text(peer(r, cell)) for r in ("stbi_load", "SDL_LoadBMP", "OnePassLoop", "OnePassPacked")) + " |")
EOF
