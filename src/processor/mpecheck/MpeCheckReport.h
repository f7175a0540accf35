#pragma once

#include "processor/mpecheck/MpeCheckResult.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::processor
{
/** What the MPE-check dialog shows for a result: its title, its lines and its buttons, and what
    the buttons do. Kept apart from the dialog so the texts can be checked without a window. */
struct MpeCheckReport
{
    enum class Kind
    {
        good = 0,
        problem = 1,
        hint = 2,
        working = 3
    };

    struct Line
    {
        juce::String text;
        Kind kind = Kind::good;
    };

    enum class Action
    {
        matchRange,
        checkAgain,
        usePitchWheel
    };

    juce::String title;
    std::vector<Line> lines;
    juce::StringArray buttons;
    /** The range "Match bend range" sets (0 when that button is not offered). */
    int matchRange = 0;

    /** The report for a finished check. `setupHint` is the loaded synth's MPE set-up hint (parts
        separated by 0x1F); `midiOutputMode` is the processor's (0 MPE). */
    static MpeCheckReport forResult (const MpeCheckResult& result, const juce::String& synthName,
                                     const juce::String& setupHint, int midiOutputMode);

    /** The set-up hint kept when a synth loads: a title and a text separated by 0x1F, for a synth
        the scanner lists in `listedColumn` (0 MPE compatible, 1 basic MIDI only, 3 unknown or not
        listed) while the output mode is `midiOutputMode`. Empty when MPE needs no advice: an MPE
        compatible synth, or pitch-wheel output. */
    static juce::String setupHintFor (const juce::String& synthName, int listedColumn, int midiOutputMode);

    /** What the dialog shows while a check runs: one working line and no buttons. */
    static MpeCheckReport whileRunning (const juce::String& synthName);

    /** What a button does, from its label. */
    static Action actionFor (const juce::String& buttonLabel);

    /** The roll toast shown after "Match bend range". */
    static juce::String matchedToast (int range);
};
} // namespace glimmerkey::processor
