#!/usr/bin/env bash
# Loads the VST3 that scripts/run.sh installed ($HOME/.vst3) into Ardour 7 without its window: the
# plug-in is scanned by Ardour's own VST3 scanner, inserted on a MIDI track of a new session on the
# dummy audio backend, and played for two seconds; the session is saved and closed. Needs Ardour 7
# (apt-get install ardour) and a display (it runs under xvfb-run).
set -euo pipefail
bundle="$HOME/.vst3/Glimmerkey MIDI FX.vst3"
[ -d "$bundle" ] || { echo "No installed VST3 at $bundle: run scripts/run.sh first." >&2; exit 1; }
session=$(mktemp -d)
script=$(mktemp --suffix=.lua)
trap 'rm -rf "$session" "$script"' EXIT

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle"

cat > "$script" <<LUA
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local s = create_session ("$session/load", "load", 48000)
assert (s, "no session")
local midi = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local tl = s:new_midi_track (midi, midi, true, ARDOUR.PluginInfo (), nil, nil, 1, "Glimmerkey", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local p = ARDOUR.LuaAPI.new_plugin (s, "Glimmerkey MIDI FX", ARDOUR.PluginType.VST3, "")
assert (not p:isnil (), "Ardour did not find the plug-in")
assert (tl:front ():add_processor_by_index (p, 0, nil, true) == 0, "the plug-in was not inserted")
print ("inserted: " .. p:display_name () .. " active=" .. tostring (p:active ()))
s:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (2000000)
print ("transport rolled to sample " .. s:transport_sample ())
s:save_state ("", false, false, false, false, false)
close_session ()
print ("closed")
LUA
xvfb-run -a ardour7-lua "$script" 2>&1 | grep -v "buffer of size"
