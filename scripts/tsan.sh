#!/usr/bin/env bash
# Builds the test programs whose code runs on several threads with ThreadSanitizer (GK_TSAN: every
# source, JUCE's modules included) in build-tsan and runs them whole: the rings and snapshot
# hand-offs, the instruments' loaders, the voice recorder's worker,
# the hosting sandbox, the processor (host-thread save stress, state hand-offs, MIDI bridge, VST3
# host) and the CLAP host.
#   scripts/tsan.sh [test folder ...]        (default: all of the above)
#   GTEST_FILTER=Suite.* scripts/tsan.sh ... (only some tests of them)
# A report fails its test (halt_on_error); tests/tsan.supp lists races inside JUCE or system
# libraries that are harmless, each with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

folders=("$@")
# platform is left out: its fault-guard tests recover from SIGFPE and SIGSEGV inside the handler,
# which ThreadSanitizer's own signal handling does not allow when the tests run one after another.
[ ${#folders[@]} -gt 0 ] || folders=(rt model instruments voice hosting processor clap)

targets=()
for folder in "${folders[@]}"; do targets+=("gk_${folder}_tests"); done

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGK_TSAN=ON -DGK_TESTS=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target "${targets[@]}"
cd build-tsan
# The CTest entries are one per test folder (or a shard of it): folder, folder.0, folder.1, ...
regex="^($(IFS='|'; echo "${folders[*]}"))(\\.[0-9]+)?\$"
ctest -R "$regex" -j "$jobs" --timeout 1800 --output-on-failure
