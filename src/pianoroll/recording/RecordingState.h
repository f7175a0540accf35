#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What the next take records, as the roll shows it; each flag is mirrored into the processor's
    recorder when it changes. The processor starts with the same values. */
struct RecordFlags
{
    bool notes = true, pitchBend = true, pressure = true, slide = true, pan = false;
};

/** The recording settings modal: where the user dragged it, the height it fitted itself to and the
    strength slider being dragged. Kept for the life of the roll, so it reopens where it was left. */
struct MpeRecordModalPlace
{
    juce::Point<float> offset;
    float measuredHeight = 0.0f; ///< 1 px or less: nothing measured yet
    int draggedSlider = -1;      ///< -1 none, 0 pitch strength, 1 expression strength
};

/** The recording folder's own state (fetched with `folderStates.get<RecordingState>()`). */
struct RecordingState
{
    RecordFlags flags;
    MpeRecordModalPlace modal;
    /** The processor's armed state at the last tick, so a change repaints the pill once. */
    bool lastArmed = false;
    /** Opens the MIDI settings window on its MIDI-input page; the editor binds it. */
    std::function<void()> onOpenMidiSettings;
    /** The names of the open MIDI inputs, looked up again only when the open ports change. */
    juce::StringArray openInputIds, openInputNames;
};
} // namespace glimmerkey::pianoroll
