#!/usr/bin/env bash
# Throwing frames against idle frames of the same run: a throw's run Data (DiscusData or
# ShotputData, the game's content with that stage first) played from its input
# (tests/content/<discus|shotput>/input.txt) with `--benchmark` at the game's surface, llvmpipe on
# 2 threads, pinned. Its probe prints the mean real frame while the flow waits at the attempt's
# start (the anchor) and while the implement is turned or flies; each run gives one ratio. Prints
# every run, then the median ratio (the goal: at most 1.3).
#   tests/bench/throwing/compare.sh <build> [runs] [discus|shotput]
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=$(cd "${1:?usage: compare.sh <build> [runs]}" && pwd)
cd "$(dirname "$0")/../../.."
runs=${2:-5}
throw=${3:-discus}
case $throw in
  discus) data=$build/tests/DiscusData frames=1000 label=Discus ;;
  shotput) data=$build/tests/ShotputData frames=1100 label="Shot put" ;;
  *) echo "no throw '$throw' (discus or shotput)" >&2; exit 2 ;;
esac
cpus=${ORVIK_BENCH_CPUS:-0,1}
[[ -e $data/mainData ]] || { echo "missing $data (build orvik-$throw-test-data)" >&2; exit 2; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() {
  rm -rf "${home:?}"/*
  taskset -c "$cpus" env LP_NUM_THREADS=2 XDG_DATA_HOME="$home" "$build/orvik-player" --headless --unpaced --benchmark \
    --gl es2 --surface 768x1024 --frames "$frames" --fixed-frame-time 0.0333333 --input "tests/content/$throw/input.txt" \
    --data "$data" 2>&1 | sed -n "s/^$label frames: idle [0-9]* at \([0-9.]*\) ms, throwing [0-9]* at \([0-9.]*\) ms.*/\1 \2/p"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratios=()
printf '%-4s %10s %14s %7s\n' run "idle ms" "throwing ms" ratio
for ((i = 1; i <= runs; ++i)); do
  read -r idle throwing < <(run)
  [[ -n ${idle:-} && -n ${throwing:-} ]] || { echo "a run printed no frame times" >&2; exit 1; }
  ratios+=("$(awk -v a="$throwing" -v b="$idle" 'BEGIN { printf "%.3f", a / b }')")
  printf '%-4d %10s %14s %7s\n' "$i" "$idle" "$throwing" "${ratios[-1]}"
done
echo "$throw throwing against idle frames: median ratio $(median "${ratios[@]}") over $runs runs (goal 1.3)"
