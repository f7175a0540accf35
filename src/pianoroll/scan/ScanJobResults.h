#pragma once

#include "spectral/ExtractionResult.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the scan folder does when its jobs' results come back. Each is called on the message
    thread by a callback that checked the roll still exists. */
namespace deferred
{
/** A finished extraction: ignored unless it is the roll's current job; dropped when the layer
    changed meanwhile; otherwise kept as the preview (or not) with the scan panel's status line. */
void onExtractionResult (const RollContext& context, const extract::ExtractionResult& result);

/** 600 peak bins of an audio file and its length in seconds (0 when it cannot be read, and then
    what is wrong with it, as the end of a sentence). */
struct FileOverview
{
    std::vector<float> peaks;
    double durationSeconds = 0.0;
    juce::String problem;
};
/** Reads an audio file in blocks; sample s goes to bin trunc(s x 600 / length) (64-bit, 0..599),
    each bin keeping the largest magnitude of any channel. */
FileOverview computeFileOverview (const juce::File& file);
/** Reads the overview on the job thread and hands it to the "Scan Audio" modal, which takes only
    the result of its latest request; nothing once the roll is gone. */
void startFileOverview (const RollContext& context, const juce::File& file);
/** A finished overview reaching the modal: dropped unless `request` is still its latest request
    (a newer one was made); otherwise it replaces the modal's peaks and length, and the roll
    repaints. */
void deliverFileOverview (const RollContext& context, int request, FileOverview&& overview);
} // namespace deferred
} // namespace glimmerkey::pianoroll
