#!/usr/bin/env bash
# Renders a MIDI file through fluidsynth and through the built-in SoundFont player, offline at
# 48 kHz, and compares them note by note (a held note's pitch within 1 cent, a bent note's within
# 5 as fluidsynth plays a bend in whole cents, level within 3 dB after the renders' overall gain
# difference, the bend followed); sweeps one key through every velocity
# 1..127 on five programs and compares how the level follows velocity (within 1.5 dB of
# fluidsynth at every velocity, each note against its program's velocity-127 note, the gain rules
# that differ taken off as for the song's notes); then times
# both and measures the font's load time and peak memory in the player.
#   scripts/compare-soundfont.sh FONT.sf2 [SONG.mid]
# GK_SWEEP_PROGRAMS chooses the sweep's General MIDI programs (default: piano, organ, bass,
# strings, flute).
# Without a MIDI file it writes and uses the demo General MIDI piece (single notes on several
# programs, then a held note under a slow 2-semitone bend). fluidsynth's reverb and chorus are
# switched off: they are effects, not the synthesis being compared. Levels are compared after the
# two renderers' different gain rules (region attenuation; the cutoff only the player lowers for
# soft notes) are taken off each note, playing it alone through the player under both rules, and
# after the renders' overall gain difference (the median note).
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
# Processor time (user + system) of a command, in seconds: on a shared machine it moves far less
# with the load than the wall-clock time does.
cpu_of() { # OUT_FILE COMMAND... ; the command's own output goes to stdout
    /usr/bin/time -f "%U %S" -o "$1.time" "${@:2}"
    python3 -c "import sys; u, s = open(sys.argv[1]).read().split()[-2:]; open(sys.argv[1], 'w').write(str(float(u) + float(s)))" "$1.time"
}
# fluidsynth's load alone (no MIDI file), then whole runs of both renderers on a MIDI file.
t0=$(now)
cpu_of "$work/peer-load" fluidsynth -ni -q -R 0 -C 0 -F "$work/peer-load.wav" -r 48000 "$font" >/dev/null 2>&1 || true
peer_load=$(python3 -c "print($(now) - $t0)")
peer_load_cpu=$(cat "$work/peer-load.time")
timed_runs() { # MIDI NAME -> "peer_total ours_total peer_cpu ours_fields"
    local t1 t2 t3 fields
    t1=$(now)
    cpu_of "$work/peer-run" fluidsynth -ni -q -R 0 -C 0 -F "$work/$2-peer.wav" -r 48000 "$font" "$1" >/dev/null 2>&1
    t2=$(now)
    fields=$("$tool" render "$font" "$1" "$work/$2-ours.wav" 48000)
    t3=$(now)
    echo "$(python3 -c "print($t2 - $t1, $t3 - $t2)") $(cat "$work/peer-run.time") $fields"
}
song=$(timed_runs "$midi" song)

echo "## Per note (ours against fluidsynth)"
status=0
"$tool" compare "$font" "$midi" "$work/song-ours.wav" "$work/song-peer.wav" || status=$?

echo
programs=${GK_SWEEP_PROGRAMS:-0 19 33 48 73}
echo "## Level against velocity (key 60, programs $programs)"
# Float files on both sides: the softest velocities lie 80 dB and more under the loudest.
# shellcheck disable=SC2086
"$tool" make-velocity-midi "$work/sweep.mid" $programs
fluidsynth -ni -q -R 0 -C 0 -O float -F "$work/sweep-peer.wav" -r 48000 "$font" "$work/sweep.mid" >/dev/null 2>&1
"$tool" render "$font" "$work/sweep.mid" "$work/sweep-ours.wav" 48000 >/dev/null
"$tool" velocity-sweep "$work/sweep.mid" "$work/sweep-ours.wav" "$work/sweep-peer.wav" "$font" || status=$?

"$tool" make-dense-midi "$work/dense.mid"
dense=$(timed_runs "$work/dense.mid" dense)
echo
echo "## Speed (same machine, same run; load average $(cut -d' ' -f1 /proc/loadavg))"
python3 - "$peer_load" "$peer_load_cpu" "$song" "$dense" <<'PY'
import sys
peer_load, peer_load_cpu = float(sys.argv[1]), float(sys.argv[2])
print("| MIDI | audio s | fluidsynth whole run s | ours whole run s | fluidsynth render s | ours render s | render ours / fluidsynth"
      " | fluidsynth render CPU s | ours render CPU s | CPU ours / fluidsynth |")
print("|---|---|---|---|---|---|---|---|---|---|")
for name, line in (("song", sys.argv[3]), ("64 held bent notes", sys.argv[4])):
    parts = line.split()
    peer_total, ours_total, peer_cpu = float(parts[0]), float(parts[1]), float(parts[2])
    fields = dict(zip(parts[3::2], map(float, parts[4::2])))
    peer_render = max(peer_total - peer_load, 1e-3)
    ours_render = fields["render_ms"] / 1000
    peer_render_cpu = max(peer_cpu - peer_load_cpu, 1e-3)
    ours_render_cpu = fields["render_cpu_ms"] / 1000
    print(f"| {name} | {fields['audio_s']:.1f} | {peer_total:.2f} | {ours_total:.2f} | {peer_render:.2f} | {ours_render:.2f}"
          f" | {ours_render / peer_render:.2f} | {peer_render_cpu:.2f} | {ours_render_cpu:.2f} | {ours_render_cpu / peer_render_cpu:.2f} |")
print("(fluidsynth's render time is its whole run less a run that only loads the font; CPU is user + system time)")
PY
echo
echo "## Loading the font in the player"
"$tool" load "$font"
exit $status
