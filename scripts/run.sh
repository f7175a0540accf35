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
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Glimmerkey MIDI FX.vst3"
cp -r "$artefacts/VST3/Glimmerkey MIDI FX.vst3" "$HOME/.vst3/"
echo "VST3 installed: $HOME/.vst3/Glimmerkey MIDI FX.vst3"
if [ -f "$artefacts/CLAP/Glimmerkey MIDI FX.clap" ]; then
    mkdir -p "$HOME/.clap"
    cp "$artefacts/CLAP/Glimmerkey MIDI FX.clap" "$HOME/.clap/"
    echo "CLAP installed: $HOME/.clap/Glimmerkey MIDI FX.clap"
fi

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
