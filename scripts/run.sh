#!/usr/bin/env bash
# Builds the plug-in (release), installs the VST3 (and CLAP) into the user's plug-in folders and
# starts the stand-alone app. Without a display it runs the processor's self-test instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/env.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$jobs"

artefacts=build-release/Glimmerkey_artefacts/Release
vst3="$HOME/.vst3/Glimmerkey MIDI FX.vst3"
clap="$HOME/.clap/Glimmerkey MIDI FX.clap"
mkdir -p "$HOME/.vst3" "$HOME/.clap"
rm -rf "$vst3"
cp -r "$artefacts/VST3/Glimmerkey MIDI FX.vst3" "$HOME/.vst3/"
cp "$artefacts/CLAP/Glimmerkey MIDI FX.clap" "$HOME/.clap/"

# A host opens the plug-ins into its own process; the same check here says at once when the
# installed ones would not open (instead of a host's scan saying it later, or nothing).
if ! check=$(python3 scripts/check-plugin-modules.py "$vst3" "$clap" 2>&1); then
    echo "$check"
    echo "ERROR: the installed plug-ins do not open in a host's process (see the FAIL lines above):" >&2
    echo "  $vst3" >&2
    echo "  $clap" >&2
    exit 1
fi
echo "VST3 installed and checked (it opens in a host's process): $vst3"
echo "CLAP installed and checked (it opens in a host's process): $clap"

app="$artefacts/Standalone/Glimmerkey MIDI FX"
if [ -n "${DISPLAY:-}" ]; then
    exec "$app"
else
    echo "No display: running the self-test of the stand-alone app (on a virtual display) instead."
    out="${TMPDIR:-/tmp}/glimmerkey-selftest.txt"
    rm -f "$out"
    timeout 120 xvfb-run -a "$app" --selftest "--selftest-out=$out" && status=0 || status=$?
    [ -f "$out" ] && cat "$out"
    exit "$status"
fi
