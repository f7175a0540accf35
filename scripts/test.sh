#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase's wall and processor time (its processes and all they start) go to one record, which
# the summary at the end tables beside the build steps and the tests, so that growth shows.
phases=$(mktemp)
trap 'rm -f "$phases"' EXIT
run_started=$(date +%s.%N)
# timed <phase> <command>...: runs the command as a phase of the record; its status is the command's.
timed() {
    local name=$1 started times status=0
    shift
    started=$(date +%s.%N)
    times=$(mktemp)
    /usr/bin/time -f "%e\t%U\t%S" -o "$times" "$@" || status=$?
    printf '%s\t%s\t%s\t%s\n' "$name" "$started" "$(date +%s.%N)" "$(tail -n 1 "$times")" >> "$phases"
    rm -f "$times"
    return "$status"
}

timed "install packages" bash scripts/setup-debian.sh
source scripts/env.sh

# Benchmarks are compiled here too (not run), so a broken one is seen at once. Unity batches are
# always on here, warm or cold, so a name two files of one batch both define fails every run of
# this script, not only CI's cold one.
# Clang (Debian's clang-14) compiles this sanitizer build in about half the processor time GCC
# takes, with the same AddressSanitizer and UBSan checks; the other scripts build with the system's
# GCC, so both compilers see every change. The compiler is chosen when build-asan is first made.
# The Release plug-ins a user installs are tested too (CTest label "release": opened in a plain
# process, played in the test host and the CLAP test host). They are scripts/run.sh's build, in
# its folder and with its compiler, so a run after it builds nothing more; the folder is made here
# before the sanitizer build fills the compiler cache, so on a fresh machine it is set up as
# run.sh's own would be.
timed "configure Release" env -u CC -u CXX cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
timed "configure sanitizer build" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGK_SANITIZE=ON -DGK_TESTS=ON -DGK_BENCHMARKS=ON -DGK_UNITY=ON

# Every run starts from empty results and empty test homes: settings an earlier run's tests saved
# there would otherwise reach this run's (a second run in one folder could fail where a clean
# clone passes).
rm -rf build-asan/test-results build-asan/ctest-results
mkdir -p build-asan/ctest-results
ctest_results=$PWD/build-asan/ctest-results
find build-asan/tests/homes -mindepth 2 -maxdepth 2 -exec rm -rf {} + 2>/dev/null || true

# The Release plug-ins build beside all of it at the lowest priority, from the moment both folders
# are configured: they take the processor time the sanitizer build and the tests leave (every
# moment a step of theirs waits on another, or the window journeys wait on the app), and the
# tests that load them run once they are built.
release_log=build-release/test-build.log
(timed "build the Release plug-ins (beside the rest)" nice -n 19 cmake --build build-release -j "$jobs" --target Glimmerkey_VST3 Glimmerkey_CLAP) \
    > "$release_log" 2>&1 &
release_build=$!

# Every run ends with its results and where its time went, a failed build's too.
summarise() {
    printf '%s\t%s\t%s\t\t\t\n' "whole run" "$run_started" "$(date +%s.%N)" >> "$phases"
    mv "$phases" build-asan/test-phases.tsv
    python3 scripts/test-summary.py build-asan/test-results --times build-asan build-release
}

# The window tests (CTest label "window") drive the stand-alone app and spend most of their time
# waiting on it, each shard on a virtual display of its own. They start as soon as their program
# and the app are built and run while the rest is built and tested, which runs at a lower priority
# so the app they drive is never starved of the processor.
status=0
timed "build the window tests' programs" cmake --build build-asan -j "$jobs" --target gk_editor_tests Glimmerkey_Standalone || status=$?
if [ "$status" -ne 0 ]; then
    # Nothing can be tested: the Release build beside it stops too, its processes first.
    stop_tree() {
        local child
        for child in $(pgrep -P "$1"); do stop_tree "$child"; done
        kill "$1" 2>/dev/null || true
    }
    stop_tree "$release_build"
    wait "$release_build" 2>/dev/null || true
    summarise || true
    exit "$status"
fi
window_log=build-asan/window-tests.log
window_shards=$(cd build-asan && ctest -N -L window | grep -c "Test *#" || true)
# Each window entry is a shard of some twenty journeys; on two busy cores one takes about
# fifteen minutes, so its time limit is longer than a single program's.
# Inside a shard a journey that fails runs once more on its own (tests/support/window-shard.py), and
# the log keeps both runs: a journey that fails twice fails the run, one that failed once is named.
(cd build-asan && timed "window tests (beside the rest)" ctest -L window -j "$((window_shards > 0 ? window_shards : 1))" --timeout 1800 \
    --output-on-failure --output-junit "$ctest_results/window.xml") > "$window_log" 2>&1 &
window_run=$!

timed "build the rest of the sanitizer build" nice -n 10 cmake --build build-asan -j "$jobs" || status=$?

# The other tests; GUI ones among them get a virtual display. Each test program runs as one CTest
# entry (or a few shards); the count of the tests inside them comes from their result files.
if [ "$status" -eq 0 ]; then
    (cd build-asan && timed "tests" nice -n 10 xvfb-run -a -s "-screen 0 1920x1080x24" ctest -LE "window|release" -j "$jobs" --timeout 900 \
        --output-on-failure --output-junit "$ctest_results/main.xml") || status=$?
fi
release_status=0
wait "$release_build" || release_status=$?
if [ "$release_status" -ne 0 ]; then
    echo "The Release plug-ins did not build:"
    tail -n 50 "$release_log"
    status=$release_status
elif [ -d build-asan/tests ]; then
    (cd build-asan && timed "tests of the Release plug-ins" xvfb-run -a -s "-screen 0 1920x1080x24" ctest -L release -j "$jobs" --timeout 900 \
        --output-on-failure --output-junit "$ctest_results/release.xml") || status=$?
fi
window_status=0
wait "$window_run" || window_status=$?
echo "Window tests (${window_shards} shards, each on a display of its own):"
cat "$window_log"
[ "$window_status" -eq 0 ] || status=$window_status
summarise
exit "$status"
