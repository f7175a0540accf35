#!/usr/bin/env bash
# Renders a MIDI file through fluidsynth and through the built-in SoundFont player, offline at
# 48 kHz, and compares them note by note (a held note's pitch within 1 cent, read near the pitch
# the font's tunings give it, from the same moment of each render's note (fluidsynth starts a note
# a 64-sample block late, and a drum's own pitch glides), once a pitch envelope holds still (down a
# pitched drum's drop the two part by cents for a millisecond's difference in where the drop is;
# with other layers under the swept one, where ours is most nearly one tone; a sweep over before
# the reading leaves detuned layers at phases each render sets, and such a note is judged on the
# mean over its held part), a sound with no pitch
# in either render judged on its level alone; a bent note's within 5 as fluidsynth plays a bend in whole cents,
# read near the wheel's pitch, and the bend the wheel asks for followed; level within 3 dB after
# the renders' overall gain difference); sweeps one key through every velocity
# 1..127 on five programs and compares how the level follows velocity (within 1.5 dB of
# fluidsynth at every velocity, each note against its program's velocity-127 note, the gain rules
# that differ taken off as for the song's notes); then times
# both (medians of GK_SPEED_RUNS runs, default 5; fluidsynth dry and with its reverb and chorus
# on) and measures the font's load time and peak memory in the player. Pin it to two cores to
# time as a two-core laptop would: taskset -c 0,1 scripts/compare-soundfont.sh FONT.sf2 [SONG.mid]
#   scripts/compare-soundfont.sh FONT.sf2 [SONG.mid]
# GK_SWEEP_PROGRAMS chooses the sweep's General MIDI programs (default: piano, organ, bass,
# strings, flute).
# Without a MIDI file it writes and uses the demo General MIDI piece (single notes on several
# programs, then a held note under a slow 2-semitone bend). Other programs' notes alone:
#   build-release/tools/gk_sf2_tool make-programs-midi OUT.mid 117 117 117 118 118 118
# fluidsynth's reverb and chorus are switched off for the comparisons: they are effects, not the synthesis being compared. Levels are compared after the
# two renderers' different gain rules (region attenuation) are taken off each note, playing it
# alone through the player under both rules, and
# after the renders' overall gain difference (the median note).
# The tuning arithmetic alone, on sines and against the format's rule: scripts/soundfont-tuning-check.py
# (fluidsynth plays some zones a whole cent flat, which a held note here then reads as ours 1 cent sharp).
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

# The Release folder scripts/run.sh builds the plug-ins in: the tool is built there by name, as
# the optimised program whose render times are compared below.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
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
# fluidsynth's load alone (no MIDI file), then whole runs of both renderers on a MIDI file:
# fluidsynth dry (reverb and chorus off, as compared above) and with its reverb and chorus on (its
# defaults; the player has neither: a font's reverb and chorus sends are not played), GK_SPEED_RUNS
# times each (default 5), alternated, each figure the median of its runs.
runs=${GK_SPEED_RUNS:-5}
median() { python3 -c "import statistics, sys; print(statistics.median(float(a) for a in sys.argv[1:]))" "$@"; }
load_walls=() load_cpus=()
for ((r = 0; r < runs; ++r)); do
    t0=$(now)
    cpu_of "$work/peer-load" fluidsynth -ni -q -R 0 -C 0 -F "$work/peer-load.wav" -r 48000 "$font" >/dev/null 2>&1 || true
    load_walls+=("$(python3 -c "print($(now) - $t0)")")
    load_cpus+=("$(cat "$work/peer-load.time")")
done
peer_load=$(median "${load_walls[@]}")
peer_load_cpu=$(median "${load_cpus[@]}")
timed_runs() { # MIDI NAME -> "dry_wall fx_wall ours_wall dry_cpu fx_cpu ours_fields" (medians; ours_fields of the median render)
    local t1 t2 t3 t4 fields dry=() fx=() ours=() dry_cpu=() fx_cpu=() renders=() render_cpus=() keep
    for ((r = 0; r < runs; ++r)); do
        t1=$(now)
        cpu_of "$work/peer-run" fluidsynth -ni -q -R 0 -C 0 -F "$work/$2-peer.wav" -r 48000 "$font" "$1" >/dev/null 2>&1
        t2=$(now)
        dry_cpu+=("$(cat "$work/peer-run.time")")
        cpu_of "$work/peer-fx" fluidsynth -ni -q -R 1 -C 1 -F "$work/$2-peer-fx.wav" -r 48000 "$font" "$1" >/dev/null 2>&1
        t3=$(now)
        fx_cpu+=("$(cat "$work/peer-fx.time")")
        fields=$("$tool" render "$font" "$1" "$work/$2-ours.wav" 48000)
        t4=$(now)
        dry+=("$(python3 -c "print($t2 - $t1)")")
        fx+=("$(python3 -c "print($t3 - $t2)")")
        ours+=("$(python3 -c "print($t4 - $t3)")")
        renders+=("$(echo "$fields" | sed -E 's/.*render_ms ([0-9.]+).*/\1/')")
        render_cpus+=("$(echo "$fields" | sed -E 's/.*render_cpu_ms ([0-9.]+).*/\1/')")
        keep=$fields
    done
    keep=$(echo "$keep" | sed -E "s/render_ms [0-9.]+/render_ms $(median "${renders[@]}")/; s/render_cpu_ms [0-9.]+/render_cpu_ms $(median "${render_cpus[@]}")/")
    echo "$(median "${dry[@]}") $(median "${fx[@]}") $(median "${ours[@]}") $(median "${dry_cpu[@]}") $(median "${fx_cpu[@]}") $keep"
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
echo "## Speed (same machine, same run; medians of $runs runs; load average $(cut -d' ' -f1 /proc/loadavg) at the end)"
python3 - "$peer_load" "$peer_load_cpu" "$song" "$dense" <<'PY'
import sys
peer_load, peer_load_cpu = float(sys.argv[1]), float(sys.argv[2])
print("| MIDI | audio s | fluidsynth | fluidsynth render s | ours render s | render ours / fluidsynth"
      " | fluidsynth render CPU s | ours render CPU s | CPU ours / fluidsynth |")
print("|---|---|---|---|---|---|---|---|---|")
for name, line in (("song", sys.argv[3]), ("64 held bent notes", sys.argv[4])):
    parts = line.split()
    dry_total, fx_total, dry_cpu, fx_cpu = float(parts[0]), float(parts[1]), float(parts[3]), float(parts[4])
    fields = dict(zip(parts[5::2], map(float, parts[6::2])))
    ours_render = fields["render_ms"] / 1000
    ours_render_cpu = fields["render_cpu_ms"] / 1000
    for label, total, cpu in (("dry", dry_total, dry_cpu), ("reverb and chorus on", fx_total, fx_cpu)):
        peer_render = max(total - peer_load, 1e-3)
        peer_render_cpu = max(cpu - peer_load_cpu, 1e-3)
        print(f"| {name} | {fields['audio_s']:.1f} | {label} | {peer_render:.2f} | {ours_render:.2f} | {ours_render / peer_render:.2f}"
              f" | {peer_render_cpu:.2f} | {ours_render_cpu:.2f} | {ours_render_cpu / peer_render_cpu:.2f} |")
print("(fluidsynth's render time is its whole run less the median run that only loads the font; ours is the player's"
      " render alone, timed inside the tool; CPU is user + system time)")
PY
echo
echo "## Loading the font in the player"
"$tool" load "$font"
exit $status
