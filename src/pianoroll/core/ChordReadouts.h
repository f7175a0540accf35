#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The chord readout of what the user holds: MIDI input notes, computer keys and sounding
    auditions ("Note: ..." / "Chord: ..."; C4 = MIDI 60); empty without a processor, in TRIGGER
    playback or with nothing held. */
juce::String heldChordText (const RollContext& context);

/** While playing, the readout of the notes at the playhead ("Chord: ...  |  Key: ..."); else empty. */
juce::String playheadChordText (const RollContext& context);
} // namespace glimmerkey::pianoroll
