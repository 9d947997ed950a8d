#!/usr/bin/env bash
# The pole vault level's attempt against its idle presentation, in one headless run of the pole
# vault test's Data (tests/content/polevault, built by the orvik-polevault-test-data target):
# 480 x 320, llvmpipe on 2 threads, pinned, a fixed game step. The presentation waits untouched;
# then a tap, the confirm key, a tap and the start swipe begin the attempt, strokes drive the
# run-up and a plant late in the plant window swings the athlete up and over the bar's plane, the
# camera tracking it to the end mount. The level's frame timer prints each game state's mean
# wall-clock frame (its first 20 frames left out); this prints both and their ratio (the goal: at
# most 1.3).
#   tests/bench/polevault/compare.sh <build>
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=${1:?usage: compare.sh <build>}
data=$build/tests/PoleVaultData
cpus=${ORVIK_BENCH_CPUS:-0,1}
[[ -e $data/mainData ]] || { echo "missing $data (build orvik-polevault-test-data)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The surface is upright (320 x 480); a view pixel (vx, vy) arrives as (vy, vx): the start swipe
# drags right along the view, the strokes down it and the plant flicks up it.
{
  echo "300 touch 0:began:160,240"; echo "301 touch 0:ended:160,240"
  echo "316 key return down"; echo "317 key return up"
  echo "330 touch 0:began:160,240"; echo "331 touch 0:ended:160,240"
  echo "340 touch 0:began:100,10"; echo "341 touch 0:moved:100,160"; echo "342 touch 0:moved:100,310"
  echo "343 touch 0:moved:100,470"; echo "344 touch 0:ended:100,470"
  for ((frame = 410; frame < 500; frame += 3)); do
    echo "$frame touch 0:began:300,240"; echo "$((frame + 1)) touch 0:moved:100,240"; echo "$((frame + 2)) touch 0:ended:100,240"
  done
  echo "503 touch 0:began:100,240"; echo "504 touch 0:moved:300,240"; echo "505 touch 0:ended:300,240"
} >"$scratch/input.txt"
mkdir -p "$scratch/home"
out=$(taskset -c "$cpus" env LP_NUM_THREADS=2 XDG_DATA_HOME="$scratch/home" "$build/orvik-player" --headless --unpaced \
  --gl es2 --surface 320x480 --fixed-frame-time 0.05 --frames 700 --input "$scratch/input.txt" --data "$data" 2>&1)
idle=$(sed -n 's/^State frames: Presentation \([0-9]*\) frames, mean frame \([0-9.]*\) ms.*/\2 \1/p' <<<"$out")
action=$(sed -n 's/^State frames: InAction \([0-9]*\) frames, mean frame \([0-9.]*\) ms.*/\2 \1/p' <<<"$out")
[[ -n $idle && -n $action ]] || { echo "$out" | grep -v '^ ' >&2; echo "the run timed no presentation or attempt" >&2; exit 1; }
states=$(sed -n 's/^Vault state \([A-Za-z]*\) at frame.*/\1/p' <<<"$out" | tr '\n' ' ')
read -r i in <<<"$idle"
read -r a an <<<"$action"
echo "vault states: $states"
echo "attempt (game state 6): $a ms over $an frames; idle presentation: $i ms over $in frames;" \
  "ratio $(awk -v a="$a" -v i="$i" 'BEGIN { printf "%.3f", a / i }') (goal 1.3)"
