#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::editor
{
/** Watches the MIDI recorder's counters from the editor's tick: warns of a runaway capture (more
    than 60 notes emitted within a window of at least a second), says which key was already held
    when recording started, and writes a trace line to the record-drain log when the note counters
    moved. One instance serves every window of the process (instance()), so the runaway window
    survives closing and reopening the editor. Message thread. */
class RecorderCounterWatch
{
public:
    static constexpr int runawayNotes = 60;
    static constexpr std::uint32_t runawayWindowMs = 999;

    struct Counters
    {
        int emitted = 0;      ///< notes the recorder emitted so far
        int startCount = 0;   ///< changes each time recording starts
        int startKey = -1;    ///< note | channel << 8 held at that start; negative when none
        int noteOn = 0, noteOff = 0, opened = 0, closed = 0;
        int scanRan = 0;
    };

    struct Outputs
    {
        std::function<void (const juce::String& text, int durationMs)> toast;
        std::function<void (const juce::String& line)> breadcrumb;
    };

    void check (const Counters& counters, std::uint32_t nowMs, const Outputs& out);

    /** "C#4" style with middle C = C4; empty outside 0..127. */
    static juce::String heldNoteName (int note);

    static RecorderCounterWatch& instance();

private:
    bool started = false;
    int runawayCount = 0;
    std::uint32_t runawayMs = 0;
    int lastStartCount = 0;
    int lastNoteOn = 0, lastNoteOff = 0, lastOpened = 0, lastClosed = 0;
};
} // namespace glimmerkey::editor
