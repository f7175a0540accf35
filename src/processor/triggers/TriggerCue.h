#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
/** A MIDI trigger cue: a played key starts a region of the sketch. */
struct TriggerCue
{
    int note = 60;
    double beat = 0.0;
    double endBeat = -1.0;
    bool allOctaves = false;
    bool anyKey = false;
    bool enabled = true;
    int colorIndex = 0;
    double loopDur = -1.0;
    double loopBack = -1.0;
    int sync = 0;
    juce::String name;
};

/** A trigger cue as the audio thread reads it: everything but the name. */
struct PublishedCue
{
    int note = 60;
    double beat = 0.0;
    double endBeat = -1.0;
    bool allOctaves = false;
    bool anyKey = false;
    bool enabled = true;
    int colorIndex = 0;
    double loopDur = -1.0;
    double loopBack = -1.0;
    int sync = 0;
};
} // namespace glimmerkey::processor
