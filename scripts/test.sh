#!/usr/bin/env bash
# Installs dependencies, builds every configuration the tests use and runs all tests.
#   build/       optimised with assertions: every test
#   build-asan/  AddressSanitizer + UBSan: the native and managed-runtime tests (no benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
source scripts/compiler-cache.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$jobs"

# The sanitized build's data-build steps run the optimised tool, and the Data folders the optimised
# build made already are copied from it; the tool's own tests stay sanitized.
cmake -S . -B build-asan -G Ninja -DORVIK_SANITIZE=ON -DORVIK_DATABUILD_TOOL="$PWD/build/tools/databuild/orvik-databuild" \
  -DORVIK_DATA_FROM="$PWD/build" >/dev/null
cmake --build build-asan -j "$jobs"

status=0
echo "== tests: build (optimised, assertions on)"
ctest --test-dir build -j "$jobs" --output-on-failure || status=1
echo "== tests: build-asan (AddressSanitizer + UBSan)"
asan_options=detect_leaks=1:abort_on_error=1
# Unsymbolized: the leak check at exit looks up the first frame of every allocation the suppressions
# then excuse (some 2,900 of the managed runtime's per process) in the symbolizer, which cost each
# sanitized process about a second, a fifth of the sanitized tests' time. The tests that failed run
# once more with symbolized reports; the status stays the first run's.
if ! ASAN_OPTIONS=$asan_options:symbolize=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure; then
  status=1
  echo "== tests: build-asan, the failed ones again with symbolized reports"
  ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --rerun-failed --output-on-failure || true
fi

exit $status
