#!/usr/bin/env bash
# The windowed empty frame against its floor: orvik-player on an empty scene (one camera that
# clears) in a window, unpaced, beside orvik-bare-window-present (the same window and context, one
# textured quad the size of the surface and a swap), in alternating pairs pinned to the same
# processors with llvmpipe on two threads. Prints each pair's mean frames and ratio, then the
# median ratio (goal: at most 1.3).
#
#   tests/bench/present/PresentFloorBench.sh BUILD_DIR [PAIRS] [FRAMES] [SURFACE]
#
# Needs a display; without one it runs itself under xvfb-run. ORVIK_BENCH_CPUS picks the
# processors (default 2,3).
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [PAIRS] [FRAMES] [SURFACE]}
pairs=${2:-9}
frames=${3:-2000}
surface=${4:-320x480}
cpus=${ORVIK_BENCH_CPUS:-2,3}
player=$build/orvik-player
floor=$build/orvik-bare-window-present
data=$build/tests/bench/PresentBenchData

for file in "$player" "$floor" "$data/mainData"; do
  [[ -e $file ]] || { echo "missing $file (build orvik-player, orvik-bare-window-present, orvik-present-bench-data)" >&2; exit 2; }
done
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1280x24 -noreset" "$0" "$@"
fi

export LP_NUM_THREADS=2 MONO_THREADS_SUSPEND=preemptive
run() { taskset -c "$cpus" "$@" | sed -n 's/^benchmark: .*mean frame \([0-9.]*\) ms.*/\1/p'; }

ratios=()
printf '%-5s %12s %12s %7s\n' pair "player ms" "floor ms" ratio
for ((i = 1; i <= pairs; ++i)); do
  a=$(run "$player" --window --gl es2 --surface "$surface" --data "$data" --benchmark --frames "$frames")
  b=$(run "$floor" --surface "$surface" --frames "$frames")
  [[ -n $a && -n $b ]] || { echo "a run printed no mean frame" >&2; exit 1; }
  r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$r")
  printf '%-5s %12s %12s %7s\n' "$i" "$a" "$b" "$r"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "present: windowed empty frame / floor frame, median of $pairs pairs: $median (goal <= 1.3)"
