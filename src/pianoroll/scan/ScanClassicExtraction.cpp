/*
 * Runs the classic note extraction for the active scan layer and writes its result into the
 * sketch. startClassicExtraction checks the analysis and starts a TraceJob; its callback reaches
 * delivered, which resets the runner's flags and passes the notes to onClassicExtractDone unless a
 * stop was asked for. The pending and stopAsked flags in the shared runner decide whether a click
 * starts a run or stops one.
 */
#include "pianoroll/scan/ScanClassicExtraction.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteAnalysis.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/SpectralAnalyzer.h"
#include "spectral/SpectralColourRenderer.h"
#include "spectral/trace/TraceJob.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
// Both are defined here, where TraceJob is a complete type; the unique_ptr member can't destroy a
// type that is only declared, as it is in the header.
ClassicExtractionRunner::ClassicExtractionRunner() = default;
ClassicExtractionRunner::~ClassicExtractionRunner() = default;

namespace scanClassic
{
namespace
{
ClassicExtractionRunner& runnerOf (const RollContext& context) { return scanExtraction::sessionOf (context).classic; }

/** The analysis the layer's latest picture was drawn from, else the analyzer's current one. */
std::shared_ptr<const spectral::SpectralAnalysisSnapshot> analysisToTrace (const spectral::SpectralAnalyzer& analyzer)
{
    if (const auto picture = analyzer.colourImage(); picture != nullptr && picture->source != nullptr)
        return picture->source;
    return analyzer.analysisSnapshot();
}

void delivered (const RollContext& context, std::vector<model::NoteData> notes)
{
    auto& runner = runnerOf (context);
    // The stop request is read before the flags are reset. The reset happens for dropped runs too,
    // so that the next click starts a new run.
    const bool dropped = runner.stopAsked;
    runner.pending = false;
    runner.stopAsked = false;
    if (! dropped)
        onClassicExtractDone (context, notes);
    context.host.repaintRoll();
}
} // namespace

void startClassicExtraction (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr || active->analyzer == nullptr)
        return;
    auto& runner = runnerOf (context);
    if (runner.pending)
    {
        // Its notes may already be on their way to the message thread; they are dropped there.
        runner.stopAsked = true;
        if (runner.job != nullptr)
            runner.job->cancel();
        context.host.repaintRoll();
        return;
    }
    const auto analysis = analysisToTrace (*active->analyzer);
    const std::size_t frames = analysis != nullptr ? (std::size_t) std::max (analysis->frameCount, 0) : 0;
    // The tracer needs the standard bin count and a full block of frames times bins. A missing
    // analysis counts as 0 frames, so the later tests don't touch a null pointer.
    if (frames == 0 || analysis->binCount != spectral::SpectralGrid::binCount || analysis->dense.size() < frames * (std::size_t) analysis->binCount)
    {
        context.host.repaintRoll();
        return;
    }
    if (runner.job == nullptr)
        runner.job = std::make_unique<spectral::TraceJob>();
    // The callback holds this reference instead of the context itself and does nothing when the
    // roll can't be reached any more.
    const later::RollRef ref (context);
    runner.stopAsked = false;
    // Pending takes the result of start, so a run that did not start leaves the next click free to
    // try again.
    runner.pending = runner.job->start (analysis->dense, analysis->frameLevel, analysis->frameCount, analysis->spanStartBeat, analysis->spanEndBeat,
                                        analysis->tempo, context.registries.folderStates.get<ScanPanelState>().traceSettings, false, [ref] (std::vector<model::NoteData> notes) {
                                            if (const auto* c = ref.get())
                                                delivered (*c, std::move (notes));
                                        });
    context.host.startRollTimer (33);
    context.host.repaintRoll();
}

void onClassicExtractDone (const RollContext& context, const std::vector<model::NoteData>& notes)
{
    if (notes.empty() || context.model.model() == nullptr)
        return;
    auto& selection = context.state.selection;
    selection.clear();
    std::vector<int> added;
    // Adding and cleaning happen inside one edit, so a single undo takes back both. The returned
    // value tells whether any note was added.
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        for (const auto& n : notes)
        {
            // Notes the sequence did not take, shown by an id of 0 or less, are neither cleaned
            // nor selected.
            const int id = s.addNote (n);
            if (id <= 0)
                continue;
            // Traced curves are as busy as a sung take: the strong clean-up, no vibrato capture.
            detectLfoOnNote (context, id, true, false);
            added.push_back (id);
        }
        return ! added.empty();
    });
    for (const int id : added)
        selection.notes.insert (id);
    // The first added note becomes the primary one; -1 stands for none.
    selection.primaryId = added.empty() ? -1 : added.front();
    context.model.syncNotes();
    context.state.panels.warning.show (juce::String ((int) notes.size()) + " notes extracted", "Cleaned like a voice take - undo to revert");
    context.host.repaintRoll();
}
} // namespace scanClassic
} // namespace glimmerkey::pianoroll
