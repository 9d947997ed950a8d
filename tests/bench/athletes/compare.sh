#!/usr/bin/env bash
# Two running athletes against none in the staged content's test level: pairs of headless runs
# (480 x 320, llvmpipe on 2 threads, pinned to CPUs 0 and 1), alternating which goes first, then
# the mean frame time of each and their ratio (the goal: at most 1.3).
#   tests/bench/athletes/compare.sh <build> [pairs]
set -euo pipefail
build=${1:?usage: compare.sh <build> [pairs]}
pairs=${2:-5}
# The two Data folders are not part of the default build.
cmake --build "$build" --target orvik-athletes-bench-data orvik-athletes-none-bench-data >/dev/null
run() {
  taskset -c 0,1 env LP_NUM_THREADS=2 "$build/orvik-player" --headless --unpaced --benchmark --frames 600 \
    --gl es2 --surface 480x320 --data "$1" 2>&1 | sed -n 's/^benchmark: .*mean frame \([0-9.]*\) ms.*/\1/p'
}
with=() none=()
for ((i = 0; i < pairs; ++i)); do
  if ((i % 2 == 0)); then
    with+=("$(run "$build/tests/bench/AthletesBenchData")"); none+=("$(run "$build/tests/bench/AthletesNoneBenchData")")
  else
    none+=("$(run "$build/tests/bench/AthletesNoneBenchData")"); with+=("$(run "$build/tests/bench/AthletesBenchData")")
  fi
done
mean() { printf '%s\n' "$@" | awk '{ s += $1 } END { printf "%.3f", s / NR }'; }
w=$(mean "${with[@]}") n=$(mean "${none[@]}")
echo "two athletes: $w ms  none: $n ms  ratio: $(awk -v w="$w" -v n="$n" 'BEGIN { printf "%.3f", w / n }')"
