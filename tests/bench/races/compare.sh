#!/usr/bin/env bash
# Race frames against the same level's idle presentation frames, on the race tests' Data
# (tests/content/race): pairs of headless runs at 480 x 320 (ES 2.0 on llvmpipe, 2 threads,
# pinned), alternating which goes first. In each run the start level's probe times 100 frames by
# the real clock: the athlete on the race path (strokes every four frames keep it running), or the
# presentation with no input. Prints the means in ms and their ratio (the goal for the 100 m: at
# most 1.5), for the 100 m and the 1500 m.
#   tests/bench/races/compare.sh <build> [pairs]
# ORVIK_BENCH_CPUS picks the processors (default 0,1).
set -euo pipefail
build=$(cd "${1:?usage: compare.sh <build> [pairs]}" && pwd)
pairs=${2:-3}
cpus=${ORVIK_BENCH_CPUS:-0,1}
data=$build/tests/RaceData
[[ -e $data/mainData ]] || { echo "missing $data (build orvik-race-test-data)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Taps through the presentation, swipes until the start, then strokes (view pixels as (vy, vx)).
{
  for ((f = 10; f < 60; f += 10)); do echo "$f touch 0:began:384,512"; echo "$((f + 1)) touch 0:ended:384,512"; done
  for ((f = 60; f < 200; f += 5)); do
    echo "$f touch 0:began:300,100"; echo "$((f + 1)) touch 0:moved:300,400"
    echo "$((f + 2)) touch 0:moved:300,700"; echo "$((f + 3)) touch 0:ended:300,700"
  done
  for ((f = 200; f < 1500; f += 4)); do
    echo "$f touch 0:began:700,500"; echo "$((f + 1)) touch 0:moved:500,500"
    echo "$((f + 2)) touch 0:moved:300,500"; echo "$((f + 3)) touch 0:ended:300,500"
  done
} >"$scratch/strokes.txt"
: >"$scratch/none.txt"
run() { # race phase frame-time
  local input=$scratch/none.txt
  [[ $2 == race ]] && input=$scratch/strokes.txt
  rm -rf "$scratch/home" && mkdir "$scratch/home"
  taskset -c "$cpus" env LP_NUM_THREADS=2 XDG_DATA_HOME="$scratch/home" ORVIK_RACE_EVENT="$1" ORVIK_RACE_BENCH="$2" \
    "$build/orvik-player" --headless --gl es2 --surface 480x320 --unpaced --frames 3000 --fixed-frame-time "$3" \
    --data "$data" --input "$input" 2>&1 | sed -n "s/^Race bench: $2 \([0-9.]*\) ms a frame/\1/p"
}
mean() { printf '%s\n' "$@" | awk '{ s += $1 } END { printf "%.3f", s / NR }'; }
for entry in HundredMetres:0.05 FifteenHundred:0.1; do
  race=${entry%%:*} step=${entry##*:}
  racing=() idle=()
  for ((i = 0; i < pairs; ++i)); do
    if ((i % 2 == 0)); then
      racing+=("$(run "$race" race "$step")"); idle+=("$(run "$race" presentation "$step")")
    else
      idle+=("$(run "$race" presentation "$step")"); racing+=("$(run "$race" race "$step")")
    fi
  done
  r=$(mean "${racing[@]}") p=$(mean "${idle[@]}")
  echo "$race: race $r ms, presentation $p ms a frame, ratio $(awk -v r="$r" -v p="$p" 'BEGIN { printf "%.3f", r / p }')" \
       "($pairs pinned alternating pairs)"
done
