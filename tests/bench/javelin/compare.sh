#!/usr/bin/env bash
# The javelin's throwing frames against its idle presentation frames, both timed in one run of the
# game's level (tests/JavelinData, whose probe prints "Javelin frames: ..." at the first landing):
# the presentation waits 300 frames for its tap, then a run-up with strokes and a throw swipe, the
# flight and the landing. Each run is pinned to CPUs 0 and 1 (CPUS=a,b pins elsewhere; llvmpipe on
# 2 threads) at the game's surface, 768 x 1024; prints each run's ratio (throwing / idle) and the
# median (goal: at most 1.3).
#   tests/bench/javelin/compare.sh <build> [runs]
set -euo pipefail
build=$(cd "${1:?usage: compare.sh <build> [runs]}" && pwd)
runs=${2:-5}
cpus=${CPUS:-0,1}
data=$build/tests/JavelinData
[ -f "$data/mainData" ] || { echo "compare.sh: build orvik-javelin-test-data first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# View pixels (vx, vy), vy upwards, written as the portrait surface's (vy, vx).
line() { echo "$1 touch 0:$2:$4,$3"; }
{
  line 300 began 512 384; line 301 ended 512 384
  line 370 began 100 300; line 371 moved 300 300; line 372 moved 500 300; line 373 moved 700 300; line 374 ended 700 300
  for frame in 402 408 414 420 426 432; do
    line $frame began 500 700; line $((frame + 1)) moved 500 500; line $((frame + 2)) moved 500 300
    line $((frame + 3)) ended 500 300
  done
  line 437 began 300 300; line 438 moved 370 370; line 439 moved 440 440; line 440 ended 440 440
} >"$scratch/input.txt"
ratios=()
for ((i = 0; i < runs; ++i)); do
  rm -rf "$scratch/home" && mkdir -p "$scratch/home"
  out=$(XDG_DATA_HOME=$scratch/home taskset -c "$cpus" env LP_NUM_THREADS=2 "$build/orvik-player" --headless --gl es2 \
    --benchmark --frames 560 --fixed-frame-time 0.05 --surface 768x1024 --data "$data" --input "$scratch/input.txt" 2>&1)
  frames=$(sed -n 's/^Javelin frames: idle \([0-9]*\) at \([0-9.]*\) ms, throwing \([0-9]*\) at \([0-9.]*\) ms.*/\1 \2 \3 \4/p' <<<"$out")
  [ -n "$frames" ] || { echo "$out" | tail -40 >&2; echo "compare.sh: run $i printed no frame times" >&2; exit 1; }
  read -r idle_n idle_ms throw_n throw_ms <<<"$frames"
  ratio=$(awk -v t="$throw_ms" -v i="$idle_ms" 'BEGIN { printf "%.3f", t / i }')
  echo "run $i: idle $idle_n frames at $idle_ms ms, throwing $throw_n frames at $throw_ms ms, ratio $ratio"
  ratios+=("$ratio")
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
echo "javelin: throwing / idle frame, median of $runs runs: $median (goal 1.3)"
