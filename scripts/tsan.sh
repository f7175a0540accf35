#!/usr/bin/env bash
# Builds the processor and CLAP tests with ThreadSanitizer (GK_TSAN: every source, JUCE's modules
# included) in build-tsan and runs the tests that drive several threads at once: the host-thread
# save stress, the state and snapshot hand-offs, and the CLAP and VST3 host tests.
#   scripts/tsan.sh [ctest regex, default the threaded tests]
# A report fails its test (halt_on_error); tests/tsan.supp lists JUCE's own by-design races.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

filter="${1:-SaveWhileRestoring|StateSaveWhileLoading|StateReader|SavedStateWatcher|Snapshot|Handoff|ClapHost|ClapInProcess|Vst3Host}"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGK_TSAN=ON -DGK_TESTS=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target gk_processor_tests gk_clap_tests gk_model_tests
cd build-tsan
ctest -R "$filter" -j "$jobs" --output-on-failure
