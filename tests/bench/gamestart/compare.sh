#!/usr/bin/env bash
# Start-up to the first frame on the game's Data against the placeholder Data: pairs of headless
# runs (`orvik-player --headless --frames 1 --benchmark`, llvmpipe on 2 threads, pinned), the
# order within a pair alternating, each run with a new empty user data folder. Prints every
# pair, the medians and the median of the pairs' ratios (the goal: at most 2).
#   tests/bench/gamestart/compare.sh <build> [pairs]
# ORVIK_BENCH_CPUS picks the processors (default 2,3).
set -euo pipefail
build=${1:?usage: compare.sh <build> [pairs]}
pairs=${2:-9}
cpus=${ORVIK_BENCH_CPUS:-2,3}
game=$build/Data
placeholder=$build/tests/bench/GameStartPlaceholderData
for file in "$build/orvik-player" "$game/mainData" "$placeholder/mainData"; do
  [[ -e $file ]] || { echo "missing $file (build orvik-player, orvik-data, orvik-gamestart-bench-data)" >&2; exit 2; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() {
  rm -rf "${home:?}"/*
  taskset -c "$cpus" env LP_NUM_THREADS=2 XDG_DATA_HOME="$home" "$build/orvik-player" --headless --frames 1 \
    --benchmark --data "$1" 2>&1 | sed -n 's/^benchmark: process start to first frame \([0-9.]*\) ms.*/\1/p'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
run "$game" >/dev/null && run "$placeholder" >/dev/null # warm the file cache
g=() p=() r=()
printf '%-5s %10s %16s %7s\n' pair "game ms" "placeholder ms" ratio
for ((i = 1; i <= pairs; ++i)); do
  if ((i % 2)); then a=$(run "$game"); b=$(run "$placeholder"); else b=$(run "$placeholder"); a=$(run "$game"); fi
  [[ -n $a && -n $b ]] || { echo "a run printed no start-up time" >&2; exit 1; }
  g+=("$a") p+=("$b") r+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
  printf '%-5d %10s %16s %7s\n' "$i" "$a" "$b" "${r[-1]}"
done
echo "start-up to the first frame: game $(median "${g[@]}") ms, placeholder $(median "${p[@]}") ms," \
  "ratio $(median "${r[@]}") (median of $pairs pinned alternating pairs)"
