#!/usr/bin/env bash
# Builds the coverage-guided fuzz programs (clang, libFuzzer, AddressSanitizer and UBSan), seeds
# them from the project's own writers and test data, and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per program, default 600] [program ...]   e.g. scripts/fuzz.sh 60 savedstate scala
# Every fuzz/Fuzz*.cpp is a program (e.g. soundfont, notesfile, instrumentaudio, scancaches,
# customchords, savedstate); run some by name, or all without names.
# GK_FUZZ_PARALLEL programs run at once (default 2). Logs, findings and the grown corpora land in
# build-fuzz/fuzz-runs/; a finding is a file named after its program there, to replay with
#   build-fuzz/fuzz/gk_fuzz_<program> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

seconds="${1:-600}"
[ $# -gt 0 ] && shift
parallel="${GK_FUZZ_PARALLEL:-2}"

if ! command -v clang++-14 >/dev/null 2>&1 || [ ! -d /usr/lib/llvm-14/lib/clang ]; then
    echo "The fuzz programs need clang-14 and libclang-rt-14-dev (apt-get install clang-14 libclang-rt-14-dev)." >&2
    exit 1
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target gk_fuzz_all

runs=build-fuzz/fuzz-runs
mkdir -p "$runs"
rm -rf build-fuzz/fuzz-seeds
build-fuzz/fuzz/gk_fuzz_seeds build-fuzz/fuzz-seeds

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    for p in build-fuzz/fuzz/gk_fuzz_*; do
        name="${p##*/gk_fuzz_}"
        [ "$name" = seeds ] || programs+=("$name")
    done
fi

export ASAN_OPTIONS="detect_leaks=0:detect_odr_violation=0"
export UBSAN_OPTIONS="print_stacktrace=1"

run() {
    local name="$1"
    local corpus="$runs/$name-corpus"
    mkdir -p "$corpus"
    local seeds="build-fuzz/fuzz-seeds/$name"
    [ -d "$seeds" ] || seeds=""
    "build-fuzz/fuzz/gk_fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$runs/$name-" "$corpus" $seeds >"$runs/$name.log" 2>&1 || true
}

for name in "${programs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        sleep 1
    done
    echo "fuzzing $name for ${seconds}s"
    run "$name" &
done
wait

status=0
printf '%-16s %12s %8s %8s %s\n' program executions cov features findings
for name in "${programs[@]}"; do
    log="$runs/$name.log"
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
    cov=$(echo "$last" | grep -o 'cov: [0-9]*' | awk '{print $2}')
    ft=$(echo "$last" | grep -o 'ft: [0-9]*' | awk '{print $2}')
    findings=$(ls "$runs" | grep -cE "^$name-(crash|leak|timeout|oom|slow-unit)-" || true)
    printf '%-16s %12s %8s %8s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$findings"
    [ "$findings" -eq 0 ] || status=1
done
exit $status
