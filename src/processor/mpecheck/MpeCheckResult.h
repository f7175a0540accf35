#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
/** What one MPE check of a hosted synth found out. */
struct MpeCheckResult
{
    juce::String error;          ///< why the check could not run ("" when it ran)
    bool madeSound = false;      ///< the plain note rose above 0.0002 RMS
    bool hasPitch = false;       ///< a pitch could be measured for the plain note
    bool mpeTested = false;      ///< the other-channel bend gave a measurable pitch
    bool mpeOn = false;          ///< that bend moved the note by less than 0.3 semitone
    bool bendTested = false;     ///< the own-channel bend gave a measurable pitch
    double measuredShift = 0.0;  ///< semitones: pitch after the own-channel bend minus the plain pitch
    int sentRange = 48;          ///< the bend range the plug-in sends, 1..96
    int measuredRange = 0;       ///< the synth's bend range as measured, 0 when unknown
    bool rangeMatches = false;   ///< the shift landed within 0.5 semitone of the bend sent
    bool pressureTested = false;
    bool pressureChanges = false;
    bool slideTested = false;
    bool slideChanges = false;
};
} // namespace glimmerkey::processor
