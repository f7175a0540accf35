/*
 * Compares the recorder's running totals with those remembered from earlier calls and reports what
 * changed, so callers pass totals, not increments. The three checks run in turn on every call with
 * separate memories, which advance even when an output callback is empty.
 */
#include "editor/takes/RecorderCounterWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::editor
{
RecorderCounterWatch& RecorderCounterWatch::instance()
{
    static RecorderCounterWatch shared;
    return shared;
}

juce::String RecorderCounterWatch::heldNoteName (int note)
{
    if (note < 0 || note > 127)
        return {};
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

void RecorderCounterWatch::check (const Counters& c, std::uint32_t nowMs, const Outputs& out)
{
    // The first call only sets the baseline, so notes emitted before it don't count as growth.
    // After that, going from 100 to 160 within one window stays quiet, while 161 warns.
    if (! started)
    {
        started = true;
        runawayCount = c.emitted;
        runawayMs = nowMs;
    }
    else if (nowMs - runawayMs > runawayWindowMs)
    {
        const int growth = c.emitted - runawayCount;
        if (growth > runawayNotes && out.toast)
            out.toast ("Recorder emitted " + juce::String (growth) + " notes/s - runaway capture, stop recording", 6000);
        runawayCount = c.emitted;
        runawayMs = nowMs;
    }

    if (c.startCount != lastStartCount)
    {
        lastStartCount = c.startCount;
        // A key of 316 is 60 + (1 << 8): the low byte names C4, the next one gives channel 1.
        if (c.startKey >= 0 && out.toast)
            out.toast ("Recording started with " + heldNoteName (c.startKey & 0xff) + " held (ch "
                           + juce::String ((c.startKey >> 8) & 0xff) + ")",
                       5000);
    }

    if (c.noteOn != lastNoteOn || c.noteOff != lastNoteOff || c.opened != lastOpened || c.closed != lastClosed)
    {
        lastNoteOn = c.noteOn;
        lastNoteOff = c.noteOff;
        lastOpened = c.opened;
        lastClosed = c.closed;
        if (out.breadcrumb)
            out.breadcrumb ("trace: noteOn=" + juce::String (c.noteOn) + " noteOff=" + juce::String (c.noteOff)
                            + " opened=" + juce::String (c.opened) + " closed=" + juce::String (c.closed)
                            + " scanRan=" + juce::String (c.scanRan));
    }
}
} // namespace glimmerkey::editor
