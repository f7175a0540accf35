#!/usr/bin/env bash
# Renders a MIDI file through fluidsynth and through the built-in SoundFont player, offline at
# 48 kHz, and compares them note by note (pitch within 5 cents, level within 3 dB after the
# renders' overall gain difference, the bend followed), then times both and measures the font's
# load time and peak memory in the player.
#   scripts/compare-soundfont.sh FONT.sf2 [SONG.mid]
# Without a MIDI file it writes and uses the demo General MIDI piece (single notes on several
# programs, then a held note under a slow 2-semitone bend). fluidsynth's reverb and chorus are
# switched off: they are effects, not the synthesis being compared.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FONT.sf2 [SONG.mid]" >&2
    exit 1
fi
font=$(realpath "$1")
midi=${2:+$(realpath "$2")}
cd "$(dirname "$0")/.."
source scripts/env.sh
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed (apt-get install fluidsynth)" >&2; exit 1; }

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BENCHMARKS=ON >/dev/null
cmake --build build-release -j "$jobs" --target gk_sf2_tool >/dev/null
tool=build-release/tools/gk_sf2_tool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$midi" ]; then
    midi="$work/demo.mid"
    "$tool" make-midi "$midi"
fi

now() { date +%s.%N; }
t0=$(now)
fluidsynth -ni -q -R 0 -C 0 -F "$work/peer-load.wav" -r 48000 "$font" >/dev/null 2>&1 || true
t1=$(now)
fluidsynth -ni -q -R 0 -C 0 -F "$work/peer.wav" -r 48000 "$font" "$midi" >/dev/null 2>&1
t2=$(now)
ours=$("$tool" render "$font" "$midi" "$work/ours.wav" 48000)
t3=$(now)

echo "## Per note (ours against fluidsynth)"
status=0
"$tool" compare "$midi" "$work/ours.wav" "$work/peer.wav" || status=$?

echo
echo "## Speed (same machine, same run)"
python3 - "$t0" "$t1" "$t2" "$t3" "$ours" <<'PY'
import sys
t0, t1, t2, t3 = map(float, sys.argv[1:5])
fields = sys.argv[5].split()
v = dict(zip(fields[0::2], map(float, fields[1::2])))
peer_total, peer_load = t2 - t1, t1 - t0
ours_total = t3 - t2
ours_render = v["render_ms"] / 1000
peer_render = max(peer_total - peer_load, 1e-6)
print(f"| | fluidsynth | ours | ours / fluidsynth |\n|---|---|---|---|")
print(f"| whole run (load + render), s | {peer_total:.2f} | {ours_total:.2f} | {ours_total / peer_total:.2f} |")
print(f"| render only, s (fluidsynth: whole run less its load-only run) | {peer_render:.2f} | {ours_render:.2f} | {ours_render / peer_render:.2f} |")
print(f"| audio rendered, s | | {v['audio_s']:.1f} | |")
PY
echo
echo "## Loading the font in the player"
"$tool" load "$font"
exit $status
