#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    # The linker (much faster than the default on the large sanitizer builds).
    lld
    # The compiler of the sanitizer build the tests run in (scripts/test.sh), and its sanitizer
    # runtimes; the fuzz programs use them too.
    clang-14 libclang-rt-14-dev
    juce-modules-source libsdl2-dev libx11-dev libxcursor-dev libxcomposite-dev
    # The window tests click and type into the stand-alone app through the XTEST extension, with
    # and without a window manager (a small one, as a desktop has).
    libxtst-dev openbox
    googletest libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
    xvfb xauth python3 python3-mido python3-fonttools fonts-jura fonts-dejavu-core
    # Independent readers of the exported MIDI files (the export tests read every file back).
    midicsv
    # The decoder of animated pictures dropped on the roll.
    libgif-dev
    # FreeType: JUCE draws fonts with it, and the style kit reads the UI fonts' character maps.
    libfreetype-dev
    # FFTW: the real FFTs of the audio-to-notes pitch evidence.
    libfftw3-dev
    # FFmpeg: the video window demuxes, decodes and scales video files (and its tests encode
    # their clips) with these.
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
    # An independent reader of the rendered audio files (length, rate, channels, peak), and the
    # maker of the sung phrases the voice window tests play.
    sox
    # The processor time of the peer renderer in scripts/compare-soundfont.sh.
    time
    # General MIDI SoundFonts: the small one for the tests, the large one for the benchmarks.
    timgm6mb-soundfont fluid-soundfont-gm
    # Audio-to-notes: fluidsynth renders the extraction test's melody; aubio, praat and mir_eval
    # are the references and the scoring of scripts/spectral_accuracy.py (never linked).
    fluidsynth aubio-tools praat python3-mir-eval
    # The speech set of scripts/voice_accuracy.py (without it the set is left out of the table).
    espeak-ng
    # aubio's yinfft frame beside the voice tracker's in gk_voice_benchmarks (built without it
    # when missing).
    libaubio-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The font step of the build uses npm; a machine that already has Node.js with npm keeps it.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
