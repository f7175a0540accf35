/*
 * Counts the samples fed while the recorder is active and pairs each block beat with that count,
 * in a ring of marks that overwrites its oldest entry once full.
 */
#include "voice/InputRecorder.h"

bool InputRecorder::prepare (double rate, bool)
{
    if (rate <= 0.0)
        return false;
    sampleRate = rate;
    // A repeated prepare keeps the buffer and its contents.
    if (input.getNumSamples() != 8192)
    {
        input.setSize (1, 8192);
        input.clear();
    }
    return true;
}

void InputRecorder::feedInput (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! isActive() || channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;
    fedSamples.fetch_add (numSamples);
}

void InputRecorder::markBlockBeat (double beat) noexcept
{
    beatMarks[(size_t) beatMarkWrite] = { beat, fedSamples.load() };
    beatMarkWrite = (beatMarkWrite + 1) % (int) beatMarks.size();
    lastBeat.store (beat);
}
