#include "pianoroll/commands/TakeCleanupCommands.h"

#include "model/NoteSequence.h"
#include "model/sequence/ForkJoin.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/TakePolish.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace glimmerkey::pianoroll::takecleanup
{
namespace
{
/** Why the search on one note captured nothing, the first reason that fits. */
juce::String whyNoCapture (const voice::LFODetect::Stats& s)
{
    if (s.extremaCount < 7)
        return "No capture: only " + juce::String (s.extremaCount) + " swings detected";
    if (s.candidateCount > 0 && s.bestError < 0.0)
        return "No capture: no steady vibrato found";
    if (s.candidateCount > 0)
        return "No capture: fit off by " + juce::String (s.bestError * 100.0) + " cents (allowed "
               + juce::String (s.bestTolerance * 100.0) + ")";
    if (s.irregularRuns == 0)
        return "No capture: longest steady run " + juce::String (s.longestRun / 2) + " cycles (need 3)";
    return "No capture: wobble too irregular (period spread)";
}

/** A note's copy the clean-up works on, and what it found. */
struct Worked
{
    int id = -1;
    std::size_t lfosBefore = 0;
    model::NoteData copy;
    voice::LFODetect::Stats stats;
    int captured = 0;
    bool changed = false;
};

/** Copies of the notes still there (one that went while the menu was open is skipped). */
std::vector<Worked> copiesOf (const RollContext& context, const std::vector<int>& ids)
{
    std::vector<Worked> out;
    out.reserve (ids.size());
    for (const int id : ids)
        if (const auto* source = context.model.notes().findById (id))
        {
            Worked w;
            w.id = id;
            w.lfosBefore = source->pitchLfos.size();
            w.copy = *source;
            out.push_back (std::move (w));
        }
    return out;
}
} // namespace

std::vector<int> targetIds (const RollContext& context, int clicked)
{
    const auto& selection = context.state.selection.notes;
    if (selection.contains (clicked))
        return selection.toVector();
    return { clicked };
}

int convertVibratoToLfo (const RollContext& context, const std::vector<int>& ids, int clicked)
{
    context.model.syncNotes();
    auto work = copiesOf (context, ids);
    // Each note's search reads and writes only its own copy: they run side by side.
    model::ForkJoin::shared().run (work.size(), [&work] (std::size_t i) {
        work[i].captured = voice::LFODetect::run (work[i].copy, voice::LFODetect::Options::standard(), &work[i].stats);
    });
    int total = 0, notesCaptured = 0;
    voice::LFODetect::Stats clickedStats;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const auto& w : work)
        {
            if (w.id == clicked)
                clickedStats = w.stats;
            if (w.captured <= 0)
                continue;
            // The search only runs on notes without LFOs, so the copy's list is all new.
            sequence.setPitchPoints (w.id, w.copy.pitchPoints);
            for (const auto& lfo : w.copy.pitchLfos)
                sequence.addPitchLfo (w.id, lfo);
            total += w.captured;
            ++notesCaptured;
        }
        return total > 0;
    });
    context.model.syncNotes();
    const int count = (int) ids.size();
    if (total >= 1)
    {
        juce::String text = juce::String (total) + (total == 1 ? " LFO captured" : " LFOs captured");
        if (count > 1)
            text << " on " << notesCaptured << " of " << count << " notes";
        context.showToast (text, 4000);
    }
    else if (count > 1)
        context.showToast ("No capture: no steady vibrato found on the selected notes", 6000);
    else
        context.showToast (whyNoCapture (clickedStats), 6000);
    return total;
}

int polishTake (const RollContext& context, const std::vector<int>& ids)
{
    context.model.syncNotes();
    voice::TakePolishParams params;
    params.levelStep = PitchGrid (context.state.grid, context.state.scale).step();
    constexpr double gridBeats = 0.25;
    auto work = copiesOf (context, ids);
    model::ForkJoin::shared().run (work.size(), [&work, &params] (std::size_t i) {
        work[i].changed = voice::TakePolish (work[i].copy, gridBeats, params);
    });
    std::vector<int> polished;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const auto& w : work)
        {
            if (! w.changed)
                continue;
            // The LFOs go first and come back from the polished copy, whose anchors fit its new
            // points: the old ones would otherwise be re-anchored onto points they never had.
            for (int i = (int) w.lfosBefore - 1; i >= 0; --i)
                sequence.removePitchLfo (w.id, i);
            sequence.setPitchPoints (w.id, w.copy.pitchPoints);
            for (const auto& lfo : w.copy.pitchLfos)
                sequence.addPitchLfo (w.id, lfo);
            polished.push_back (w.id);
        }
        return ! polished.empty();
    });
    for (const int id : polished)
        context.hooks.reanchorNoteLfos (id);
    context.model.syncNotes();
    const int count = (int) ids.size(), n = (int) polished.size();
    if (n == 0)
        context.showToast (count == 1 ? "Nothing to polish on this note" : "Nothing to polish on these notes", 4000);
    else if (count == 1)
        context.showToast ("Polished: 12TET levels, easy glides", 4000);
    else
        context.showToast ("Polished " + juce::String (n) + " of " + juce::String (count) + " notes: 12TET levels, easy glides", 4000);
    return n;
}
} // namespace glimmerkey::pianoroll::takecleanup
