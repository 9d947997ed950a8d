#!/usr/bin/env bash
# Installs dependencies, builds and runs the project's main program.
# Until the player exists, that is the engine benchmark suite (allocators, pools, core types).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
exec build/orvik-bench "$@"
