#!/usr/bin/env bash
# Plays a sketch from the installed VST3 inside Ardour 7 (libardour through ardour7-lua, on its
# dummy audio backend): scans the bundle with Ardour's own scanner, makes a session with a MIDI
# track holding the plug-in, a MIDI monitor and a synth, puts the given plug-in state in it, rolls
# the transport for STATE's first bars and prints the note-ons the plug-in sent.
#
# Usage: tools/hosts/ardour-plays-sketch.sh HOST_STATE.bin [SECONDS]
#   HOST_STATE.bin: a state the test host saved ("save PATH" on its standard input; see README).
# Needs Debian's ardour package. Prints "NOTE_ONS n" last; exits 1 when no note came.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
state="$(realpath "$1")"
seconds="${2:-8}"
bundle="$HOME/.vst3/Glimmerkey MIDI FX.vst3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" | grep -E "Found Plugin|ERROR" || true

cat > "$work/create.lua" <<LUA
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local s = create_session ("$work/session", "sketch", 48000)
local track = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1, "Sketch", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()
local fx = ARDOUR.LuaAPI.new_plugin (s, "Glimmerkey MIDI FX", ARDOUR.PluginType.VST3, "")
assert (not fx:isnil (), "Ardour could not make the plug-in")
track:add_processor_by_index (fx, 0, nil, true)
track:add_processor_by_index (ARDOUR.LuaAPI.new_plugin (s, "ACE Reasonable Synth", ARDOUR.PluginType.LV2, ""), 1, nil, true)
s:save_state ("", false, false, false, false, false)
close_session ()
LUA
cat > "$work/play.lua" <<LUA
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local s = load_session ("$work/session", "sketch")
local track = s:route_by_name ("Sketch"):to_track ()
local monitor = ARDOUR.LuaAPI.new_luaproc (s, "ACE MIDI Monitor")
track:add_processor_by_index (monitor, 1, nil, true)
s:goto_start (false)
s:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
for i = 1, $seconds * 10 do ARDOUR.LuaAPI.usleep (100000) end
print ("rolled to sample", s:transport_sample ())
local events = monitor:to_insert ():plugin (0):to_luaproc ():shmem ():to_int (1):array ()
local ons = 0
for i = 1, 60 do
  local status, note, velocity = events[3 * i - 2], events[3 * i - 1], events[3 * i]
  if status ~= nil and status >= 0x90 and status <= 0x9f and velocity > 0 then
    ons = ons + 1
    print (string.format ("note on: channel %d note %d velocity %d", status - 0x8f, note, velocity))
  end
end
s:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (200000)
close_session ()
print ("NOTE_ONS", ons)
LUA
ardour7-lua "$work/create.lua" > "$work/create.log" 2>&1 || { cat "$work/create.log"; exit 1; }
python3 "$here/ardour_put_state.py" "$work/session/sketch.ardour" "$state"
ardour7-lua "$work/play.lua" 2>&1 | tee "$work/play.log" | grep -E "note on|NOTE_ONS|rolled|Error"
grep -qE "NOTE_ONS [1-9]" "$work/play.log"
