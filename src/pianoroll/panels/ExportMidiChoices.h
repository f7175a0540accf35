#pragma once

#include "files/midi/MidiExportOptions.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}
namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the MIDI export's saved choices mean for the sketch as it is now. */
namespace exportchoices
{
/** The stored MIDI format when it is 0..4; automatic (-1) follows the output: one channel with a
    pitch wheel gives "Bend lane", multi-channel output "Multi-channel", anything else "MPE". */
int effectiveFormat (const prefs::Preferences* preferences, processor::WindowFacingProcessor* processor);

/** Whether range `range` (0 All, 1 Loop, 2 Selection, 3 Song) has anything to export now. */
bool isRangeAvailable (const RollContext& context, int range);
/** Why a range cannot be chosen now ("Set a loop first (drag on the ruler)" ...); empty for All. */
juce::String unavailableHint (int range);
/** The stored range when it is available, else All. */
int effectiveRange (const RollContext& context);

/** The options of an export with the stored choices: format, bend range, expression, channels,
    tempo, metre and the range in force. */
files::MidiExportOptions buildOptions (const RollContext& context);

} // namespace exportchoices
} // namespace glimmerkey::pianoroll
