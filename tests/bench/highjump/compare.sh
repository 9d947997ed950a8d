#!/usr/bin/env bash
# The high jump level's attempt against its idle presentation, in one headless run of the high
# jump test's Data (tests/content/highjump, built by the orvik-highjump-test-data target), timed by
# tests/bench/StateFrames.sh. The presentation waits untouched; then a tap, the confirm key, a tap
# and the start swipe begin the attempt, strokes drive the run-up and the athlete runs out without
# a jump.
#   tests/bench/highjump/compare.sh <build>
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=${1:?usage: compare.sh <build>}
data=$build/tests/HighJumpData
[[ -e $data/mainData ]] || { echo "missing $data (build orvik-highjump-test-data)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The surface is upright (320 x 480); a view pixel (vx, vy) arrives as (vy, vx).
{
  echo "300 touch 0:began:160,240"; echo "301 touch 0:ended:160,240"
  echo "320 key return down"; echo "321 key return up"
  echo "340 touch 0:began:160,240"; echo "341 touch 0:ended:160,240"
  echo "360 touch 0:began:100,10"; echo "361 touch 0:moved:100,160"; echo "362 touch 0:moved:100,310"
  echo "363 touch 0:moved:100,470"; echo "364 touch 0:ended:100,470"
  for ((frame = 390; frame < 560; frame += 6)); do
    echo "$frame touch 0:began:300,240"; echo "$((frame + 2)) touch 0:moved:100,240"; echo "$((frame + 4)) touch 0:ended:100,240"
  done
} >"$scratch/input.txt"
"$(dirname "$0")/../StateFrames.sh" "$build" "$data" "$scratch/input.txt" 620
