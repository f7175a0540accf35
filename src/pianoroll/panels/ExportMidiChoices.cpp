#include "pianoroll/panels/ExportMidiChoices.h"

#include "files/notes/NotesFileCommands.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "processor/PlaybackFeed.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingProcessor.h"

#include <cmath>

namespace glimmerkey::pianoroll::exportchoices
{
namespace
{
/** The span of the selected notes; start >= end when nothing is selected. */
std::pair<double, double> selectionSpan (const RollContext& context)
{
    double start = 1.0e300, end = -1.0e300;
    const auto& notes = context.model.notes();
    for (const int id : context.state.selection.notes)
        if (const auto* n = notes.findById (id))
        {
            start = std::min (start, n->startBeat);
            end = std::max (end, n->startBeat + n->lengthBeats);
        }
    return { start, end };
}

bool songAvailable (const RollContext& context)
{
    auto* p = context.services.processor;
    if (p == nullptr || p->arrangement().patterns().empty())
        return false;
    return ! processor::isSingleClipArrangement (p->arrangement(), p->getMainSequence());
}
} // namespace

int effectiveFormat (const prefs::Preferences* preferences, processor::WindowFacingProcessor* processor)
{
    const int stored = preferences != nullptr ? preferences->exportMidiFormat : -1;
    if (stored >= 0 && stored <= 4)
        return stored;
    if (processor == nullptr)
        return files::MidiExportOptions::mpe;
    const auto& settings = processor->processorSettings();
    if (settings.midiOutputMode.load() == 1)
        return files::MidiExportOptions::bendLane;
    if (settings.multiChannelOut.load())
        return files::MidiExportOptions::multiChannel;
    return files::MidiExportOptions::mpe;
}

bool isRangeAvailable (const RollContext& context, int range)
{
    switch (range)
    {
        case 0: return true;
        case 1:
        {
            const auto [start, end] = context.hooks.loopRange (false);
            return end < 100000.0 && start < end;
        }
        case 2:
        {
            const auto [start, end] = selectionSpan (context);
            return end > start;
        }
        case 3: return songAvailable (context);
        default: return false;
    }
}

juce::String unavailableHint (int range)
{
    switch (range)
    {
        case 1: return "Set a loop first (drag on the ruler)";
        case 2: return "Select some notes first";
        case 3: return "Song needs the Playlist driving playback";
        default: return {};
    }
}

int effectiveRange (const RollContext& context)
{
    const auto* prefs = context.services.preferences;
    const int stored = prefs != nullptr ? prefs->exportMidiRange : 0;
    return isRangeAvailable (context, stored) ? stored : 0;
}

files::MidiExportOptions buildOptions (const RollContext& context)
{
    files::MidiExportOptions o;
    const auto* prefs = context.services.preferences;
    auto* p = context.services.processor;
    o.format = effectiveFormat (prefs, p);
    if (prefs != nullptr)
    {
        o.bendRange = juce::jlimit (1, 96, prefs->exportBendRange);
        o.includePressure = prefs->exportIncludePressure;
        o.includeSlide = prefs->exportIncludeSlide;
        o.includePan = prefs->exportIncludePan;
        o.oneTrackPerChannel = prefs->exportOneTrackPerChannel;
    }
    if (p != nullptr)
    {
        const auto& settings = p->processorSettings();
        o.firstChannel = settings.multiChLo.load();
        o.lastChannel = settings.multiChHi.load();
        const double tempo = settings.tempoBpm.load();
        if (std::isfinite (tempo) && tempo > 0.0)
            o.tempo = tempo;
    }
    o.timeSigNumerator = context.state.time.numerator;
    o.timeSigDenominator = context.state.time.denominator;
    switch (effectiveRange (context))
    {
        case 1: std::tie (o.rangeStart, o.rangeEnd) = context.hooks.loopRange (false); break;
        case 2: std::tie (o.rangeStart, o.rangeEnd) = selectionSpan (context); break;
        case 3: o.wholeSong = true; break;
        default: break;
    }
    return o;
}

juce::File writeDragOutFile (const RollContext& context)
{
    const auto options = buildOptions (context);
    auto* p = context.services.processor;
    if (options.wholeSong && p != nullptr)
    {
        std::vector<model::NoteData> notes;
        p->collectPlaybackNotes (notes);
        return files::NotesFileCommands::writeDragOutFile (notes, p->getMainSequence().copyCCLanes(), options);
    }
    if (auto* sequence = context.model.model())
        return files::NotesFileCommands::writeDragOutFile (sequence->copyNotes(), sequence->copyCCLanes(), options);
    return {};
}
} // namespace glimmerkey::pianoroll::exportchoices
