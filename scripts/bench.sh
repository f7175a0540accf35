#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them; extra arguments go to Google Benchmark,
# e.g. scripts/bench.sh --benchmark_filter=Curve
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/env.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BENCHMARKS=ON
cmake --build build-release -j "$jobs" --target gk_benchmarks
./build-release/bench/gk_benchmarks "$@"
