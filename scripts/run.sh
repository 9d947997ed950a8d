#!/usr/bin/env bash
# Installs dependencies, builds what the run needs (engine, player, data build, Data folder) and
# runs the player on build/Data; scripts/test.sh builds the tests and benchmarks in the same
# build folder, reusing these objects. Without a display it runs headless for 300 frames (10 s);
# extra arguments go to the player (for example --benchmark or --trace). The surface is the
# 768 x 1024 one the game's 1024 x 768 landscape pages are laid out for.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
source scripts/compiler-cache.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target orvik-player orvik-databuild orvik-data
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/orvik-player --data build/Data --surface 768x1024 --headless --frames 300 "$@"
fi
exec build/orvik-player --data build/Data --surface 768x1024 "$@"
