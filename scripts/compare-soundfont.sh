#!/usr/bin/env bash
# Renders a MIDI file through fluidsynth and through the built-in SoundFont player, offline at
# 48 kHz, and compares them note by note (pitch within 5 cents, level within 3 dB after the
# renders' overall gain difference, the bend followed), then times both and measures the font's
# load time and peak memory in the player.
#   scripts/compare-soundfont.sh FONT.sf2 [SONG.mid]
# Without a MIDI file it writes and uses the demo General MIDI piece (single notes on several
# programs, then a held note under a slow 2-semitone bend). fluidsynth's reverb and chorus are
# switched off: they are effects, not the synthesis being compared. Levels are compared after the
# two renderers' different gain rules (region attenuation, velocity curve) are taken off each
# note, and after the renders' overall gain difference (the median note).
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
# fluidsynth's load alone (no MIDI file), then whole runs of both renderers on a MIDI file.
t0=$(now)
fluidsynth -ni -q -R 0 -C 0 -F "$work/peer-load.wav" -r 48000 "$font" >/dev/null 2>&1 || true
peer_load=$(python3 -c "print($(now) - $t0)")
timed_runs() { # MIDI NAME -> "peer_total ours_total ours_fields"
    local t1 t2 t3 fields
    t1=$(now)
    fluidsynth -ni -q -R 0 -C 0 -F "$work/$2-peer.wav" -r 48000 "$font" "$1" >/dev/null 2>&1
    t2=$(now)
    fields=$("$tool" render "$font" "$1" "$work/$2-ours.wav" 48000)
    t3=$(now)
    echo "$(python3 -c "print($t2 - $t1, $t3 - $t2)") $fields"
}
song=$(timed_runs "$midi" song)

echo "## Per note (ours against fluidsynth)"
status=0
"$tool" compare "$font" "$midi" "$work/song-ours.wav" "$work/song-peer.wav" || status=$?

"$tool" make-dense-midi "$work/dense.mid"
dense=$(timed_runs "$work/dense.mid" dense)
echo
echo "## Speed (same machine, same run; load average $(cut -d' ' -f1 /proc/loadavg))"
python3 - "$peer_load" "$song" "$dense" <<'PY'
import sys
peer_load = float(sys.argv[1])
print("| MIDI | audio s | fluidsynth whole run s | ours whole run s | fluidsynth render s | ours render s | render ours / fluidsynth |")
print("|---|---|---|---|---|---|---|")
for name, line in (("song", sys.argv[2]), ("64 held bent notes", sys.argv[3])):
    parts = line.split()
    peer_total, ours_total = float(parts[0]), float(parts[1])
    fields = dict(zip(parts[2::2], map(float, parts[3::2])))
    peer_render = max(peer_total - peer_load, 1e-3)
    ours_render = fields["render_ms"] / 1000
    print(f"| {name} | {fields['audio_s']:.1f} | {peer_total:.2f} | {ours_total:.2f} | {peer_render:.2f} | {ours_render:.2f} | {ours_render / peer_render:.2f} |")
print("(fluidsynth's render time is its whole run less a run that only loads the font)")
PY
echo
echo "## Loading the font in the player"
"$tool" load "$font"
exit $status
