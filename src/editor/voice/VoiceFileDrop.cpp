/*
 * Turns a drop into one background transcription: the first accepted path is picked, tempo, bend
 * range and beat are read at that moment, and the outcome comes back through a callback to the
 * roll's warning line.
 */
#include "editor/voice/VoiceFileDrop.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
bool VoiceFileDrop::wants (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (voice::VoiceFileImport::accepts (juce::File (path)))
            return true;
    return false;
}

void VoiceFileDrop::drop (const juce::StringArray& paths)
{
    juce::File file;
    for (const auto& path : paths)
        if (voice::VoiceFileImport::accepts (juce::File (path)))
        {
            file = juce::File (path);
            break;
        }
    // Still the default File when no path was accepted: nothing starts and no warning shows.
    if (file == juce::File())
        return;

    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    voice::VoiceFileTranscriber::Options options;
    // Held to 20..999: a stored 0 becomes 20, 1200 becomes 999.
    options.tempoBpm = juce::jlimit (20.0, 999.0, settings.processorSettings().tempoBpm.load());
    // A range of 0 or less falls back to 48 semitones; 12 stays 12.
    options.bendRange = transport.pitchBendRange() > 0 ? (double) transport.pitchBendRange() : 48.0;
    // A play head before the start, say at -0.5, places the notes from beat 0.
    const double atBeat = juce::jmax (0.0, ctx.state.playHead.previousPosition);

    // Captured by value, because the callback can outlive this function's locals.
    const auto name = file.getFileName();
    auto& roll = ctx.views.roll;
    // The import drops a result that arrives after the window closed, so the roll is still here.
    const bool started = import.start (file, sketch.getMainSequence(), atBeat, options,
                                       [&roll, name] (const voice::VoiceFileImport::Outcome& outcome) {
        // An outcome without notes is reported as a failure, with its own message as the detail.
        if (outcome.notesAdded > 0)
            roll.showWarning ("Added: " + outcome.message, "Undo takes the whole file back.");
        else
            roll.showWarning ("Could not load " + name, outcome.message);
    });
    if (started)
        roll.showWarning ("Loading " + name + "...", "Long files decode in the background.");
}
} // namespace glimmerkey::editor
