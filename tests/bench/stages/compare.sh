#!/usr/bin/env bash
# Each stage with two running athletes (the contact sheet's level 0 with ORVIK_CONTENT_STAGE set)
# against the lit-scene benchmark (tests/bench/stadium) in the same run: pairs of headless runs
# pinned to CPUs 0 and 1, llvmpipe on 2 threads, alternating which goes first, at 480 x 320 and
# 1024 x 768. Prints each stage's mean frame against the anchor's (goal: at most 1.5), its draws and
# triangles a frame (budgets: 120 and 30,000), then the Data's size and its textures' bytes
# (budgets: 64 MiB and 24 MiB). Stages the build does not have are skipped.
#   tests/bench/stages/compare.sh <build> [pairs] [stage...]
set -euo pipefail
build=$(cd "${1:?usage: compare.sh <build> [pairs] [stage...]}" && pwd)
cd "$(dirname "$0")/../../.."
pairs=${2:-3}
shift $(($# < 2 ? $# : 2))
stages=("$@")
if ((${#stages[@]} == 0)); then
  stages=(HighJump Discus LongJump HundredMetres Javelin FifteenHundred ShotPut FourHundred Hurdles PoleVault)
fi
sheet=$build/tests/ContentSheetData
anchor=$build/tests/bench/StadiumData
run() { # data surface [stage]
  taskset -c 0,1 env LP_NUM_THREADS=2 ORVIK_CONTENT_STAGE="${3:-}" "$build/orvik-player" --headless --unpaced \
    --benchmark --frames 600 --gl es2 --surface "$2" --data "$1" 2>&1
}
mean() { printf '%s\n' "$@" | awk '{ s += $1 } END { printf "%.3f", s / NR }'; }
frame() { sed -n 's/^benchmark: .*mean frame \([0-9.]*\) ms.*/\1/p'; }
for stage in "${stages[@]}"; do
  probe=$(run "$sheet" 320x480 "$stage" | head -c 100000)
  if grep -q "^ContactSheet: no level" <<<"$probe"; then
    echo "$stage: not in this build"
    continue
  fi
  draws=$(sed -n 's/^benchmark: mean draws \([0-9.]*\), mean triangles \([0-9.]*\).*/\1 \2/p' <<<"$probe")
  for surface in 320x480 768x1024; do
    with=() base=()
    for ((i = 0; i < pairs; ++i)); do
      if ((i % 2 == 0)); then
        with+=("$(run "$sheet" $surface "$stage" | frame)"); base+=("$(run "$anchor" $surface | frame)")
      else
        base+=("$(run "$anchor" $surface | frame)"); with+=("$(run "$sheet" $surface "$stage" | frame)")
      fi
    done
    w=$(mean "${with[@]}") b=$(mean "${base[@]}")
    echo "$stage $surface: $w ms, stadium $b ms, ratio $(awk -v w="$w" -v b="$b" 'BEGIN { printf "%.3f", w / b }')" \
         "(goal 1.5); draws and triangles a frame: ${draws:-?} (budgets 120, 30000)"
  done
done
echo "Data: $(du -sb "$build/Data" | cut -f1) bytes (budget 67108864)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scripts=()
while IFS= read -r script; do scripts+=(--script "$script"); done < <(find game -name '*.cs' -not -path '*/Tests/*' | sort)
"$build/tools/databuild/orvik-databuild" build content "$scratch/Data" "${scripts[@]}" \
  "$build/managed/OrvikEngine.dll" "$build/managed/OrvikEngine.dll.mdb" |
  sed -n 's/.*objects by class: .*\(Texture2D [0-9]* ([0-9]* bytes)\).*/textures: \1 (budget 25165824 bytes)/p'
