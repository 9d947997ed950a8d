#!/usr/bin/env bash
# Attempt frames (game state 6, the athlete setting off and running up) against idle presentation
# frames of the long jump, both timed in each run by the long jump test's Data folder with
# ORVIK_LONGJUMP_BENCH set: runs headless at 480 x 320, llvmpipe on 2 threads, pinned to CPUs 0 and
# 1, each on an empty data home; prints every run's figures and the mean ratio (goal: at most 1.3).
#   tests/bench/longjump/compare.sh <build> [runs]
set -euo pipefail
build=${1:?usage: compare.sh <build> [runs]}
runs=${2:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ratios=()
for ((i = 0; i < runs; ++i)); do
  mkdir -p "$scratch/$i"
  line=$(XDG_DATA_HOME=$scratch/$i ORVIK_LONGJUMP_BENCH=1 taskset -c 0,1 env LP_NUM_THREADS=2 "$build/orvik-player" \
    --headless --unpaced --fixed-frame-time 0.05 --frames 700 --gl es2 --surface 320x480 \
    --data "$build/tests/LongjumpData" 2>&1 | grep '^longjump bench' || true)
  echo "${line:-longjump bench: no figures}"
  ratio=$(sed -n 's/.*ratio \([0-9.]*\)$/\1/p' <<<"$line" | head -1)
  [[ -n $ratio ]] && ratios+=("$ratio")
done
((${#ratios[@]} > 0)) || exit 1
printf '%s\n' "${ratios[@]}" | awk '{ s += $1 } END { printf "mean ratio %.3f over %d runs (goal 1.3)\n", s / NR, NR }'
