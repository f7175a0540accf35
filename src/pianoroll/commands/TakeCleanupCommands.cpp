#include "pianoroll/commands/TakeCleanupCommands.h"

#include "model/NoteSequence.h"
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
    int total = 0, notesCaptured = 0;
    voice::LFODetect::Stats clickedStats;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const int id : ids)
        {
            const auto* source = context.model.notes().findById (id);
            if (source == nullptr)
                continue; // gone while the menu was open
            auto copy = *source;
            voice::LFODetect::Stats stats;
            const int captured = voice::LFODetect::run (copy, voice::LFODetect::Options::standard(), &stats);
            if (id == clicked)
                clickedStats = stats;
            if (captured <= 0)
                continue;
            // The search only runs on notes without LFOs, so the copy's list is all new.
            sequence.setPitchPoints (id, copy.pitchPoints);
            for (const auto& lfo : copy.pitchLfos)
                sequence.addPitchLfo (id, lfo);
            total += captured;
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
    std::vector<int> polished;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const int id : ids)
        {
            const auto* source = context.model.notes().findById (id);
            if (source == nullptr)
                continue;
            auto copy = *source;
            if (! voice::TakePolish (copy, gridBeats, params))
                continue;
            // The LFOs go first and come back from the polished copy, whose anchors fit its new
            // points: the old ones would otherwise be re-anchored onto points they never had.
            for (int i = (int) source->pitchLfos.size() - 1; i >= 0; --i)
                sequence.removePitchLfo (id, i);
            sequence.setPitchPoints (id, copy.pitchPoints);
            for (const auto& lfo : copy.pitchLfos)
                sequence.addPitchLfo (id, lfo);
            polished.push_back (id);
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
