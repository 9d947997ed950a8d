#!/usr/bin/env bash
# The pole vault level's attempt against its idle presentation, in one headless run of the pole
# vault test's Data (tests/content/polevault, built by the orvik-polevault-test-data target), timed
# by tests/bench/StateFrames.sh. The presentation waits untouched; then a tap, the confirm key, a
# tap and the start swipe begin the attempt, strokes drive the run-up and a plant late in the
# plant window swings the athlete up and over the bar's plane, the camera tracking it to the end
# mount. Prints the vault's states too.
#   tests/bench/polevault/compare.sh <build>
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=${1:?usage: compare.sh <build>}
data=$build/tests/PoleVaultData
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
"$(dirname "$0")/../StateFrames.sh" "$build" "$data" "$scratch/input.txt" 700 '^Vault state'
