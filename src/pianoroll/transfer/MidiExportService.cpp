/*
 * Turns the export preferences and the state of the roll and processor into options and a note
 * list, and has them written as a MIDI file. buildMidiExportOptions settles format, channels and
 * time range; writeMidiExportFile calls it, then picks the notes from the song or the current
 * sequence. The availability tests use the same helpers as the export, so the two agree. An
 * unavailable range is no error: the export falls back instead of failing.
 */
#include "pianoroll/transfer/MidiExportService.h"

#include "pianoroll/core/LoopFlags.h"
#include "files/notes/NotesFileCommands.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "prefs/Preferences.h"
#include "processor/PlaybackFeed.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"

namespace glimmerkey::pianoroll::midiexport
{
namespace
{
struct LoopSpan
{
    double start = 0.0, end = 0.0;
    bool available = false;
};

LoopSpan loopSpanOf (const RollContext& context)
{
    LoopSpan span;
    // (0, 0) while the loop markers are off, which makes playback endless for the export.
    const auto [start, loopEnd] = context.hooks.loopRange (false);
    // The hook's end serves only for this test; the span's end comes from playbackEnd.
    if (start == 0.0 && loopEnd == 0.0)
        return span;
    span.start = start;
    span.end = loopflags::playbackEnd (context.state.time, context.model.notes());
    // An end at or beyond loopingLimit counts as no span, and so does an empty or reversed one.
    // Callers must check this flag before using start and end.
    span.available = span.end < loopflags::loopingLimit && span.start < span.end;
    return span;
}

// The null test comes first because the facets below are dereferenced; a true result therefore
// also tells callers that the processor exists.
bool songAvailable (const RollContext& context)
{
    auto* p = context.services.processor;
    return p != nullptr && processor::settingsFacet (p)->processorSettings().playlistPlayback.load()
           && ! processor::isSingleClipArrangement (processor::sketchFacet (p)->arrangement(), processor::sketchFacet (p)->getMainSequence());
}
} // namespace

// A preference from 0 to multiChannel is taken as it is. As an unsigned number -1 becomes huge,
// fails the test and leaves the choice to the processor's settings.
int effectiveMidiExportFormat (int preference, processor::WindowFacingProcessor* processor) noexcept
{
    // Compared unsigned: a negative preference means "automatic", like any other out-of-range one.
    if ((unsigned) preference <= (unsigned) files::MidiExportOptions::multiChannel)
        return preference;
    if (processor == nullptr)
        return files::MidiExportOptions::mpe;
    auto& settings = processor::settingsFacet (processor)->processorSettings();
    // Output mode 1 is tested first, so it wins when the multi-channel switch is on as well.
    if (settings.midiOutputMode.load() == 1)
        return files::MidiExportOptions::bendLane;
    if (settings.multiChannelOut.load())
        return files::MidiExportOptions::multiChannel;
    return files::MidiExportOptions::mpe;
}

int effectiveMidiExportFormat (const RollContext& context)
{
    return effectiveMidiExportFormat (context.services.preferences->exportMidiFormat, context.services.processor);
}

bool isExportRangeAvailable (const RollContext& context, int kind)
{
    switch (kind)
    {
        case loopRange: return loopSpanOf (context).available;
        case selectionRange:
        {
            double start = 0.0, end = 0.0;
            // The end must lie strictly after the start, so a range of zero length is not offered;
            // buildMidiExportOptions applies the same test.
            return selectionTimeRange (context.state.selection, context.model.notes(), start, end) && end > start;
        }
        case songRange: return songAvailable (context);
        default: return true;
    }
}

// Drops folder and extension: a path ending in Night.gk gives the track name Night.
juce::String trackNameFor (const juce::String& sketchPath)
{
    return sketchPath.isEmpty() ? juce::String ("Glimmerkey") : juce::File (sketchPath).getFileNameWithoutExtension();
}

files::MidiExportOptions buildMidiExportOptions (const RollContext& context)
{
    const auto& prefs = *context.services.preferences;
    files::MidiExportOptions options;
    options.format = effectiveMidiExportFormat (context);
    // Kept within 1 to 96: a stored 0 becomes 1 and 200 becomes 96.
    options.bendRange = juce::jlimit (1, 96, prefs.exportBendRange);
    options.includePressure = prefs.exportIncludePressure;
    options.includeSlide = prefs.exportIncludeSlide;
    options.includePan = prefs.exportIncludePan;
    options.oneTrackPerChannel = prefs.exportOneTrackPerChannel;
    // Without a processor, tempo, channels and track name keep the defaults of MidiExportOptions.
    if (auto* p = context.services.processor)
    {
        auto& settings = processor::settingsFacet (p)->processorSettings();
        options.tempo = processorTempo (*p);
        options.firstChannel = settings.multiChLo.load();
        options.lastChannel = settings.multiChHi.load();
        options.trackName = trackNameFor (processor::sketchFacet (p)->sketchFilePath());
    }
    options.timeSigNumerator = context.state.time.numerator;
    options.timeSigDenominator = context.state.time.denominator;

    // The song range has no branch here because it changes which notes are collected, not the time
    // limits. For it, and for a loop or selection that is unavailable, rangeStart and rangeEnd
    // keep their defaults.
    const int kind = prefs.exportMidiRange;
    if (kind == loopRange)
    {
        if (const auto loop = loopSpanOf (context); loop.available)
        {
            options.rangeStart = loop.start;
            options.rangeEnd = loop.end;
        }
    }
    else if (kind == selectionRange)
    {
        double start = 0.0, end = 0.0;
        if (selectionTimeRange (context.state.selection, context.model.notes(), start, end) && end > start)
        {
            options.rangeStart = start;
            options.rangeEnd = end;
        }
    }
    return options;
}

// For callers that do not need the failure flag; they have only the returned file to go by.
juce::File writeMidiExportFile (const RollContext& context)
{
    bool failed = false;
    return writeMidiExportFile (context, failed);
}

juce::File writeMidiExportFile (const RollContext& context, bool& writeFailed)
{
    const auto options = buildMidiExportOptions (context);
    std::vector<model::NoteData> notes;
    std::vector<model::CCAutomationLane> lanes;
    auto* p = context.services.processor;
    // songAvailable has checked the processor, so p can be dereferenced inside. A song range that
    // is not available falls through to the current sequence.
    if (context.services.preferences->exportMidiRange == songRange && songAvailable (context))
    {
        processor::sketchFacet (p)->collectPlaybackNotes (notes);
        // The notes come from the playback collection, but the lanes are those of the main
        // sequence alone.
        lanes = processor::sketchFacet (p)->getMainSequence().copyCCLanes();
    }
    else if (auto* sequence = keyedits::sequenceOf (context))
    {
        notes = sequence->copyNotes();
        lanes = sequence->copyCCLanes();
    }
    // Reached even without a sequence, in which case both lists are empty.
    return files::NotesFileCommands::writeDragOutFile (notes, lanes, options, 7LL * 24 * 3600 * 1000, &writeFailed);
}
} // namespace glimmerkey::pianoroll::midiexport
