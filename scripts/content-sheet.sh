#!/usr/bin/env bash
# The content for a person to look at: builds the player and the contact sheet's Data, runs it
# headless twice (the 3D pages on a 480 x 320 screen, the interface's on 1024 x 768, ES 2.0 on
# llvmpipe) and writes to build/content-sheet/: pages/ (every page), sheet.png and
# sheet-interface.png (the pages labelled, with an index), sounds.wav and sounds.txt (every sound
# 0.5 s apart, and where each starts). Prints the time each part took.
#   scripts/content-sheet.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source scripts/compiler-cache.sh
start=$(date +%s.%N)
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvik-player orvik-databuild orvik-content-sheet-data >/dev/null
built=$(date +%s.%N)

out=$build/content-sheet
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$out"
mkdir -p "$out/pages"
# One run per screen; the sheet prints each page's name as it asks for it, in page order.
run() {
  local home=$scratch/$1
  mkdir -p "$home"
  XDG_DATA_HOME=$home LP_NUM_THREADS=2 "$build/orvik-player" --headless --gl es2 \
    --data "$build/tests/ContentSheetData" --surface "$2" --frames 2000 --fixed-frame-time 0.0333333 \
    >"$scratch/$1.log" 2>&1
  grep -q '^ContactSheet: done' "$scratch/$1.log" || { cat "$scratch/$1.log" >&2; echo "content-sheet: the $1 run did not finish" >&2; exit 1; }
  sed -n 's/^ContactSheet: page //p' "$scratch/$1.log" >"$scratch/$1.pages"
  while read -r page; do cp "$home/orvik/orvik-player/$page.png" "$out/pages/"; done <"$scratch/$1.pages"
}
run scene 320x480
run interface 768x1024
ran=$(date +%s.%N)
paths() { while read -r page; do echo "$out/pages/$page.png"; done <"$scratch/$1.pages"; }
mapfile -t scene < <(paths scene)
mapfile -t interface < <(paths interface)
tool=$build/tools/databuild/orvik-databuild
"$tool" sheet "$out/sheet.png" "${scene[@]}"
"$tool" sheet "$out/sheet-interface.png" "${interface[@]}"
"$tool" soundsheet "$out/sounds.wav" "$out/sounds.txt" content/assets/Sounds.json
done=$(date +%s.%N)
awk -v a="$start" -v b="$built" -v c="$ran" -v d="$done" -v n="$(ls "$out/pages" | wc -l)" 'BEGIN {
  printf "content-sheet: %d pages; build %.1f s, player runs %.1f s, sheets and sounds %.1f s\n", n, b - a, c - b, d - c }'
