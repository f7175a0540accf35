#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/env.sh

# Benchmarks are compiled here too (not run), so a broken one is seen at once. Unity batches are
# always on here, warm or cold, so a name two files of one batch both define fails every run of
# this script, not only CI's cold one.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGK_SANITIZE=ON -DGK_TESTS=ON -DGK_BENCHMARKS=ON -DGK_UNITY=ON
cmake --build build-asan -j "$jobs"

# GUI tests may open windows: give them a virtual display. Each test program runs as one CTest
# entry (or a few shards); the count of the tests inside them comes from their result files.
cd build-asan
rm -rf test-results
# Every run starts from empty test homes: settings an earlier run's tests saved there would
# otherwise reach this run's (a second run in one folder could fail where a clean clone passes).
find tests/homes -mindepth 2 -maxdepth 2 -exec rm -rf {} + 2>/dev/null || true
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest -j "$jobs" --timeout 900 --output-on-failure || status=$?
python3 ../scripts/test-summary.py test-results
exit "$status"
