#!/usr/bin/env bash
# One headless run of a level whose test Data times its frames by game state (the test content's
# state frame timer prints each state's mean wall-clock frame, its first 20 frames left out):
# 480 x 320, llvmpipe on 2 threads, pinned, a fixed game step, scripted input. Prints the attempt's
# (game state 6) and the idle presentation's mean frames and their ratio (the goal: at most 1.3).
# A jump's compare.sh writes the input and calls it:
#   tests/bench/StateFrames.sh <build> <data> <input> <frames> [extra line pattern to print]
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=${1:?usage: StateFrames.sh <build> <data> <input> <frames> [pattern]}
data=${2:?} input=${3:?} frames=${4:?} pattern=${5:-}
cpus=${ORVIK_BENCH_CPUS:-0,1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(taskset -c "$cpus" env LP_NUM_THREADS=2 XDG_DATA_HOME="$home" "$build/orvik-player" --headless --unpaced \
  --gl es2 --surface 320x480 --fixed-frame-time 0.05 --frames "$frames" --input "$input" --data "$data" 2>&1)
idle=$(sed -n 's/^State frames: Presentation \([0-9]*\) frames, mean frame \([0-9.]*\) ms.*/\2 \1/p' <<<"$out")
action=$(sed -n 's/^State frames: InAction \([0-9]*\) frames, mean frame \([0-9.]*\) ms.*/\2 \1/p' <<<"$out")
[[ -n $idle && -n $action ]] || { echo "$out" | grep -v '^ ' >&2; echo "the run timed no presentation or attempt" >&2; exit 1; }
[[ -z $pattern ]] || grep -E "$pattern" <<<"$out" || true
read -r i in <<<"$idle"
read -r a an <<<"$action"
echo "attempt (game state 6): $a ms over $an frames; idle presentation: $i ms over $in frames;" \
  "ratio $(awk -v a="$a" -v i="$i" 'BEGIN { printf "%.3f", a / i }') (goal 1.3)"
